// The shipped mode badge: its template has what the form looks for, sits
// small at the top right so it leaves the talk window's taps alone, names
// the mode it is shown with, and a tap on it returns to the normal mode.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Template.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/story/runner/ENUM_SPEEDMODE.h"
#include "src/story/talk/UISpeedMode.h"
#include "tests/src/talk/TalkFixture.h"

namespace talktest {
namespace {

using avg::ENUM_SPEEDMODE;

class SpeedModeBadgeTest : public TalkTest {
 protected:
  std::unique_ptr<engine::Template> shipped;
  engine::GameObject* badge = nullptr;
  avg::UISpeedMode form;

  void SetUp() override {
    TalkTest::SetUp();
    if (HasFatalFailure()) return;
    std::ifstream file(AVG_CONTENT_DIR "/bundles/ui/uispeedmode/uispeedmode.template.json");
    ASSERT_TRUE(file) << "the badge's template is shipped";
    std::stringstream json;
    json << file.rdbuf();
    shipped = engine::Template::Load(json.str(), {}, "uispeedmode");
    ASSERT_NE(shipped, nullptr);
    badge = shipped->Instantiate();
    ASSERT_NE(badge, nullptr);
    form.gameObject = badge;
    form.Init();
  }
  void Show(ENUM_SPEEDMODE mode) {
    form.data = avg::SpeedModeViewModel{mode};
    form.Display();
  }
  std::string Shown() const {
    engine::Text* text = form.m_Sc.Get();
    return text ? text->GetText() : "<no text>";
  }
};

TEST_F(SpeedModeBadgeTest, TheTemplateHoldsTheButtonAndTheModeTextAtTheTopRight) {
  ASSERT_NE(form.m_BtnMask.Get(), nullptr);
  ASSERT_NE(form.m_Sc.Get(), nullptr);
  EXPECT_EQ(form.CurrentUIType().UIForms_Type, avg::UIFormType::Fixed);
  EXPECT_EQ(badge->AnchorMin(), (engine::Vec2{1, 1}));
  EXPECT_EQ(badge->AnchorMax(), (engine::Vec2{1, 1}));
  const engine::Vec2 size = badge->SizeDelta();
  EXPECT_LE(size.x, 1280 / 4) << "a small label, not a full-screen mask";
  EXPECT_LE(size.y, 720 / 8);
  EXPECT_GT(form.m_Sc->FontSize(), 20) << "readable at 1280 x 720";
}

TEST_F(SpeedModeBadgeTest, ShowsTheModeItIsOpenedWithAndKeepsItForNormal) {
  const struct {
    ENUM_SPEEDMODE mode;
    const char* shown;
  } cases[] = {
      {ENUM_SPEEDMODE::Auto, "Auto"},
      {ENUM_SPEEDMODE::SpeedForce, "Force"},
      {ENUM_SPEEDMODE::SpeedRead, "Read"},
      {ENUM_SPEEDMODE::Normal, "Read"},  // normal leaves the last picture
  };
  for (const auto& c : cases) {
    Show(c.mode);
    EXPECT_EQ(Shown(), c.shown) << static_cast<int>(c.mode);
  }
}

TEST_F(SpeedModeBadgeTest, ATapOnItReturnsToNormalAndFiresTheResumeHandlers) {
  int resumed = 0;
  modes->AddResumeSpeedModelEvent([&] { ++resumed; });
  modes->ChangeAutoMode();
  ASSERT_EQ(modes->CurSpeedMode(), ENUM_SPEEDMODE::Auto);
  Show(ENUM_SPEEDMODE::Auto);
  EXPECT_EQ(Shown(), "Auto");
  form.m_BtnMask->Press();
  EXPECT_EQ(modes->CurSpeedMode(), ENUM_SPEEDMODE::Normal);
  EXPECT_EQ(resumed, 1);
}

}  // namespace
}  // namespace talktest
