// The shipped mode badge: its template has what the form looks for, its
// root (sized to the screen by the framework) draws and catches nothing, the
// badge sits small at the top right clear of the talk window's buttons, it
// names the mode it is shown with, and a tap on it returns to normal.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Graphic.h"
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

// A rect anchored at its parent's top-right corner, in pixels from that
// corner (x and y grow right and up, so both are negative on the screen).
struct CornerRect {
  float x0, y0, x1, y1;
  bool Overlaps(const CornerRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
CornerRect InTheCorner(const engine::GameObject& node) {
  const engine::Vec2 size = node.SizeDelta(), pivot = node.Pivot(), at = node.AnchoredPosition();
  const float x0 = at.x - pivot.x * size.x, y0 = at.y - pivot.y * size.y;
  return {x0, y0, x0 + size.x, y0 + size.y};
}
bool AtTheTopRight(const engine::GameObject& node) {
  return node.AnchorMin() == engine::Vec2{1, 1} && node.AnchorMax() == engine::Vec2{1, 1};
}

TEST_F(SpeedModeBadgeTest, TheRootSpansTheScreenAndTakesNoTapsAndTheBadgeIsSmallAtTheTopRight) {
  ASSERT_NE(form.m_BtnMask.Get(), nullptr);
  ASSERT_NE(form.m_Sc.Get(), nullptr);
  EXPECT_EQ(form.CurrentUIType().UIForms_Type, avg::UIFormType::Fixed);
  // The framework gives every form's root the screen's size: the root is
  // the whole screen, so it must neither draw nor catch a tap.
  EXPECT_EQ(badge->AnchorMin(), (engine::Vec2{0, 0}));
  EXPECT_EQ(badge->AnchorMax(), (engine::Vec2{1, 1}));
  EXPECT_EQ(badge->GetComponent<engine::Graphic>(), nullptr) << "the full-screen root draws nothing and lets taps through";
  EXPECT_EQ(badge->GetComponent<engine::Button>(), nullptr);

  engine::GameObject& button = form.m_BtnMask->Owner();
  engine::GameObject& label = form.m_Sc->Owner();
  for (engine::GameObject* node : {&button, &label}) {
    SCOPED_TRACE(node->Name());
    EXPECT_EQ(node->Parent(), badge) << "a child of the root, outside the root's size";
    EXPECT_TRUE(AtTheTopRight(*node));
    EXPECT_LE(node->SizeDelta().x, 1280 / 6) << "a small label, not a panel";
    EXPECT_LE(node->SizeDelta().y, 720 / 12);
    const CornerRect r = InTheCorner(*node);
    EXPECT_LE(r.x1, 0);
    EXPECT_LE(r.y1, 0) << "on the screen";
    EXPECT_GE(r.x0, -1280 / 4) << "at the right";
    EXPECT_GE(r.y0, -720 / 4) << "at the top";
  }
  EXPECT_FALSE(form.m_Sc->RaycastTarget()) << "the label leaves the tap to the button";
  EXPECT_GT(form.m_Sc->FontSize(), 20) << "readable at 1280 x 720";
  const CornerRect b = InTheCorner(button), l = InTheCorner(label);
  EXPECT_TRUE(b.x0 <= l.x0 && l.x1 <= b.x1 && b.y0 <= l.y0 && l.y1 <= b.y1) << "the label lies on the button";

  // The framework's sizing moves neither.
  badge->SetSizeDelta({1280, 720});
  EXPECT_EQ(button.SizeDelta(), (engine::Vec2{b.x1 - b.x0, b.y1 - b.y0}));
  EXPECT_EQ(InTheCorner(button).x0, b.x0);
}

TEST_F(SpeedModeBadgeTest, TheBadgeLeavesTheTalkWindowsButtonsUncovered) {
  std::ifstream file(AVG_CONTENT_DIR "/bundles/ui/uitalk/uitalk.template.json");
  ASSERT_TRUE(file);
  std::stringstream json;
  json << file.rdbuf();
  std::unique_ptr<engine::Template> talk = engine::Template::Load(json.str(), {}, "uitalk");
  ASSERT_NE(talk, nullptr);
  engine::GameObject* window = talk->Instantiate();
  ASSERT_NE(window, nullptr);
  const CornerRect b = InTheCorner(form.m_BtnMask->Owner());
  for (const char* name : {"btnmenu", "btncidian"}) {
    SCOPED_TRACE(name);
    engine::GameObject* other = window->FindChild(name);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(AtTheTopRight(*other));
    EXPECT_FALSE(b.Overlaps(InTheCorner(*other))) << "the badge, a layer above, would take its taps";
  }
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
