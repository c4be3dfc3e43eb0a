// The older form path on the main scene: the start-scene component opens the
// title through XUIModule on the canvas tagged "frontUI", outside the form
// state machine.
#include <gtest/gtest.h>

#include "TitleFixture.h"
#include "engine/core/GameObject.h"
#include "src/screens/title/StartGame.h"
#include "src/screens/title/UIMain.h"
#include "src/ui/UIFormType.h"
#include "src/ui/XUIModule.h"

namespace titletest {
namespace {

class OlderFormPathTest : public TitleTest {};

TEST_F(OlderFormPathTest, StartGameShowsTheTitleOnTheFrontUICanvasOutsideTheStateMachine) {
  avg::XUIModule* module = avg::XUIModule::Instance();
  engine::GameObject* canvas = engine::GameObject::FindWithTag("frontUI");
  ASSERT_NE(canvas, nullptr) << "the main scene tags its front canvas";

  engine::GameObject::Create("Start")->AddComponent<avg::StartGame>();
  EXPECT_EQ(module->Canvas(), canvas);
  EXPECT_EQ(module->CacheLayer(), canvas->FindChild("Cache"));
  auto* title = static_cast<avg::UIMain*>(module->GetUIForm("uimain"));
  ASSERT_NE(title, nullptr) << "registered at once";
  ASSERT_TRUE(RunUntil([&] { return title->transform() && title->isActive(); }));
  engine::GameObject* layer = module->Layer(title->CurrentUIType().UIForms_Type);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(title->transform()->Parent(), layer);
  EXPECT_TRUE(title->transform()->IsChildOf(canvas));
  EXPECT_EQ(fsm->GetUIForm("uimain"), nullptr) << "the state machine does not know it";
  EXPECT_EQ(module->ShownCount(), 1u);

  // Closing a Normal form leaves it shown on this path; showing it again
  // redisplays it without a second load.
  module->CloseUIForms<avg::UIMain>();
  EXPECT_TRUE(title->isActive());
  module->ShowUIForms<avg::UIMain>();
  EXPECT_EQ(module->GetUIForm("uimain"), title);
  EXPECT_TRUE(module->HasUI<avg::UIMain>());
  EXPECT_TRUE(module->isCurShowUIByName("uimain"));
  EXPECT_FALSE(module->isCurShowUIByName("uinothing"));
}

TEST_F(OlderFormPathTest, AnEmptyNameOrInstanceIsRefusedWithAnError) {
  avg::XUIModule* module = avg::XUIModule::Instance();
  module->ShowUIForms("", std::make_shared<avg::UIMain>(), {});
  module->ShowUIForms("uimain", nullptr, {});
  EXPECT_EQ(log->Count("[UI] show page error with :"), 2);
  EXPECT_EQ(module->GetUIForm("uimain"), nullptr);
}

}  // namespace
}  // namespace titletest
