// The click mask's state: which states catch a tap, and the tap that ends
// the quick menu's hide (the talk window comes back, the tap is no advance).
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "src/story/mask/ENUM_MASK_STATE.h"
#include "src/story/mask/GameMaskSystem.h"
#include "src/story/mask/UIButtonMask.h"
#include "src/story/talk/UITalk.h"
#include "tests/src/saveload/SaveLoadFixture.h"

namespace saveloadtest {
namespace {

using avg::ENUM_MASK_STATE;

avg::GameMaskSystem* Mask() { return avg::GameEntry::GameSystem()->GameMaskSystem(); }

TEST_F(SaveLoadTest, TheMaskCatchesTapsOnlyOutsideStateNone) {
  engine::GameObject* holder = fsm->Layer(static_cast<int>(avg::UIFormType::Mask));
  ASSERT_NE(holder, nullptr);
  engine::GameObject* object = engine::GameObject::Create("MaskProbe", holder);
  object->AddComponent<engine::Image>();
  object->AddComponent<engine::Button>();
  auto* mask = object->AddComponent<avg::UIButtonMask>();
  rt->RunFrames(1);  // it finds its button when it starts
  ASSERT_NE(mask->m_BtnMask.Get(), nullptr);
  struct Case {
    ENUM_MASK_STATE state;
    bool catches;
  };
  for (const Case& c : {Case{ENUM_MASK_STATE::None, false}, Case{ENUM_MASK_STATE::Movie, true},
                        Case{ENUM_MASK_STATE::HideUI, true}, Case{ENUM_MASK_STATE::EffectPlay, true}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    Mask()->SetState(c.state);
    EXPECT_EQ(mask->IsRaycastLocationValid({640, 360}, {0, 0}), c.catches);
  }
  // EffectPlay swallows the tap and keeps its state.
  mask->m_BtnMask->Press();
  EXPECT_EQ(Mask()->GetMaskState(), ENUM_MASK_STATE::EffectPlay);
  Mask()->ResetMaskState();
}

TEST_F(SaveLoadTest, TheTapThatEndsTheHideBringsTheTalkWindowBackAndDoesNotAdvance) {
  ToProcess(avg::ENUM_PROCESSTYPE::HomeWorld);
  ASSERT_TRUE(RunUntil([&] { return fsm->GetUIForm("uimain") && fsm->IsPause(); }, 300));
  avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
  ASSERT_TRUE(WaitForLine(kLine1));
  avg::BaseUIForm* talk = fsm->GetUIForm("uitalk");
  ASSERT_NE(talk, nullptr);
  ui->FreezeUI<avg::UITalk>();  // the quick menu's hide
  Mask()->SetState(ENUM_MASK_STATE::HideUI);
  EXPECT_FALSE(talk->transform()->ActiveSelf());
  Mask()->OnMaskClick();
  EXPECT_TRUE(talk->transform()->ActiveSelf()) << "the window is back";
  EXPECT_EQ(Mask()->GetMaskState(), ENUM_MASK_STATE::None);
  rt->RunFrames(10);
  EXPECT_TRUE(Showing(kLine1)) << "the tap was not an advance";
}

}  // namespace
}  // namespace saveloadtest
