// The two forms are drawn over the story (pixels at chosen points), and the
// rings behind a menu button grow, fade and stop.
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "engine/canvas/Image.h"
#include "engine/render/Painter.h"
#include "src/screens/menu/MenuButtonWidgets.h"
#include "src/screens/menu/MenuUIButtonAnim.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/screens/settings/GameSettingSystem.h"
#include "tests/src/menu/MenuFixture.h"

namespace menutest {
namespace {

struct Rgb {
  int r, g, b;
};
Rgb At(engine::Painter& frame, int x, int yFromTop) {
  const engine::Color c = frame.ReadPixel(x, yFromTop);
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}
bool Near(Rgb a, Rgb b, int tolerance = 14) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
int ColoursAlong(engine::Painter& frame, int yFromTop, int from = 0, int to = 1280) {
  std::set<int> seen;
  for (int x = from; x < to; x += 3) {
    Rgb c = At(frame, x, yFromTop);
    seen.insert((c.r << 16) | (c.g << 8) | c.b);
  }
  return static_cast<int>(seen.size());
}
void Keep(engine::Painter& frame, const char* name) {
  if (const char* dir = std::getenv("AVG_MENU_SHOTS")) frame.SavePng(std::string(dir) + "/" + name);
}

constexpr Rgb kGold{0xC9, 0xA8, 0x5C};

TEST_F(MenuTest, TheMenuIsDrawnOverTheStory) {
  ASSERT_TRUE(PlayToTheFirstLine());
  ASSERT_TRUE(OpenMenu());
  engine::Painter& frame = display->Frame();
  Keep(frame, "menu.png");
  // The panel (480 x 640, centred) has a gold frame.
  EXPECT_TRUE(Near(At(frame, 640, 41), kGold)) << "the panel's top edge";
  EXPECT_TRUE(Near(At(frame, 401, 360), kGold)) << "the panel's left edge";
  // Each button's row draws its plate, accent and label.
  for (int row = 0; row < 6; ++row) EXPECT_GT(ColoursAlong(frame, 40 + 132 + 70 * row, 440, 840), 5) << "row " << row;
  // The header's rule (84 below the panel's top) stands clear of the first
  // button (its plate from 102 down): the rows between are the bare panel.
  EXPECT_TRUE(Near(At(frame, 640, 40 + 81), kGold)) << "the rule";
  for (int y = 40 + 86; y < 40 + 100; ++y) EXPECT_LE(ColoursAlong(frame, y, 450, 830), 2) << "row " << y;
  // Beside the panel the story is dimmed, not hidden.
  const Rgb beside = At(frame, 200, 200);
  EXPECT_LT(beside.r + beside.g + beside.b, 200);
}

// What the menu leads to covers it: the return question's plate shows none
// of the menu's labels through it, and the save and settings screens none
// of its header below theirs. Rows that would cross a label or the header
// are one colour (the plates' shading runs from top to bottom).
TEST_F(MenuTest, NothingOfTheMenuShowsThroughWhatItOpens) {
  ASSERT_TRUE(PlayToTheFirstLine());
  ASSERT_TRUE(OpenMenu());
  engine::Painter& frame = display->Frame();
  Menu()->OnReturnClick();
  ASSERT_TRUE(RunUntil([&] { return DialogShown() && fsm->IsPause(); }, 300) && Frames(2));
  Keep(frame, "menu-question.png");
  // The labels "Load" (242) and "Glossary" (382) lie under the plate
  // (640 x 320 round the point 350), clear of its text and buttons.
  for (int y : {236, 242, 248, 376, 382, 388}) EXPECT_LE(ColoursAlong(frame, y, 340, 940), 2) << "row " << y;
  Answer(false);
  ASSERT_TRUE(RunUntil([&] { return !DialogShown(); }) && Frames(2));

  struct Case {
    const char* form;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"uisaveload", [] { avg::GameRegistry::Get<avg::SaveLoadSystem>()->OpenSaveView(); }},
      {"uisetting", [] { avg::GameRegistry::Get<avg::GameSettingSystem>()->ShowUISetting(avg::ENUM_SETTING_CATALOGUE::GameSetting); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    c.open();
    ASSERT_TRUE(RunUntil([&] { return Shown(c.form) && fsm->IsPause(); }, 300) && Frames(2));
    Keep(frame, (std::string(c.form) + "-over-menu.png").c_str());
    // Between the header's rule (96) and the content (from 116), where the
    // menu's header would show below it.
    for (int y = 98; y < 114; ++y) EXPECT_LE(ColoursAlong(frame, y, 400, 880), 1) << "row " << y;
    ui->CloseUIForm(c.form);
    rt->RunFrames(2);
  }
}

TEST_F(MenuTest, TheQuickMenuIsDrawnOnEitherSide) {
  ASSERT_TRUE(PlayToTheFirstLine());
  engine::Painter& frame = display->Frame();
  struct Case {
    bool left;
    int centreX;
    const char* shot;
  };
  for (const Case& c : {Case{true, 40 + 126, "quickmenu-left.png"}, Case{false, 1280 - 40 - 126, "quickmenu-right.png"}}) {
    SCOPED_TRACE(c.shot);
    ASSERT_TRUE(OpenQuick(c.left));
    Keep(frame, c.shot);
    // The column (252 x 376) is centred 60 above the middle of the screen.
    EXPECT_TRUE(Near(At(frame, c.centreX, 360 - 60 - 188 + 1), kGold)) << "the column's top edge";
    EXPECT_GT(ColoursAlong(frame, 360 - 60 - 188 + 20 + 28, c.centreX - 100, c.centreX + 100), 5) << "the first button";
    const int other = c.left ? 1280 - 166 : 166;
    EXPECT_FALSE(Near(At(frame, other, 360 - 60 - 188 + 1), kGold)) << "nothing on the other side";
    QuickForm()->m_btnMask->Press();
    rt->RunFrames(2);
  }
}

TEST_F(MenuTest, TheRingsGrowAndFadeUntilTheyEnd) {
  engine::GameObject* holder = engine::GameObject::Create("Rings", nullptr);
  engine::GameObject* a = engine::GameObject::Create("a", holder);
  engine::GameObject* b = engine::GameObject::Create("b", holder);
  auto* anim = holder->AddComponent<avg::MenuUIButtonAnim>();
  anim->image = engine::Ref<engine::Image>(a->AddComponent<engine::Image>());
  anim->image1 = engine::Ref<engine::Image>(b->AddComponent<engine::Image>());
  anim->StartAnim();
  rt->RunFrames(15);  // 0.5 s
  EXPECT_LT(anim->image->GetColor().a, 1.0f);
  EXPECT_GT(a->LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(anim->image1->GetColor().a, 1.0f) << "the second ring waits 0.8 s";
  rt->RunFrames(21);  // 1.2 s: the second ring has begun
  EXPECT_LT(anim->image1->GetColor().a, 1.0f);
  EXPECT_GT(b->LocalScale().x, 1.0f);
  rt->RunFrames(22);  // 1.93 s: the first ring began again from where it started
  EXPECT_LT(a->LocalScale().x, 1.2f);
  EXPECT_GT(anim->image->GetColor().a, 0.7f);
  anim->EndAnim();
  EXPECT_EQ(anim->image->GetColor(), (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(a->LocalScale().x, 1.0f);
  EXPECT_FALSE(holder->ActiveSelf());
  rt->RunFrames(5);
  EXPECT_EQ(a->LocalScale().x, 1.0f) << "no ring runs after the end";
}

TEST_F(MenuTest, TheMenuEmblemTurnsThenRestsWithItsRingsByItsOwnAnimation) {
  // The shipped menu: the emblem under the panel turns, and its animation's
  // events stop it (light face, rings) and start it again (dark face).
  ASSERT_TRUE(PlayToTheFirstLine());
  ASSERT_TRUE(OpenMenu());
  engine::GameObject* rotor = Menu()->transform()->Find("panel/MenuButton/Rotor");
  ASSERT_NE(rotor, nullptr);
  auto* turn = rotor->GetComponent<avg::MenuUIButtonRotate>();
  ASSERT_NE(turn, nullptr);
  ASSERT_TRUE(turn->image && turn->buttonAnim && turn->spriteBlack && turn->spriteWhite);
  engine::GameObject* rings = &turn->buttonAnim->Owner();
  EXPECT_FALSE(rings->ActiveSelf());
  rt->RunFrames(30);
  EXPECT_TRUE(turn->StartRotate);
  EXPECT_GT(std::abs(rotor->LocalEuler().z), 5.0f) << "it turns";
  EXPECT_EQ(turn->image->GetSprite(), turn->spriteBlack);
  ASSERT_TRUE(testsupport::StepUntil(*rt, [&] { return !turn->StartRotate; }, 300));
  EXPECT_EQ(rotor->LocalEuler().z, 0.0f);
  EXPECT_EQ(turn->image->GetSprite(), turn->spriteWhite);
  EXPECT_TRUE(rings->ActiveSelf());
  rt->RunFrames(15);
  EXPECT_GT(turn->buttonAnim->image->Owner().LocalScale().x, 1.0f) << "the rings grow";
  ASSERT_TRUE(testsupport::StepUntil(*rt, [&] { return turn->StartRotate; }, 150));
  EXPECT_EQ(turn->image->GetSprite(), turn->spriteBlack);
  EXPECT_FALSE(rings->ActiveSelf());
}

}  // namespace
}  // namespace menutest
