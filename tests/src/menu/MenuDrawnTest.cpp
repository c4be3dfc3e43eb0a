// The two forms are drawn over the story (pixels at chosen points), and the
// rings behind a menu button grow, fade and stop.
#include <cstdlib>
#include <set>
#include <string>

#include "engine/canvas/Image.h"
#include "engine/render/Painter.h"
#include "src/screens/menu/MenuUIButtonAnim.h"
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
  for (int row = 0; row < 6; ++row) EXPECT_GT(ColoursAlong(frame, 40 + 118 + 70 * row, 440, 840), 5) << "row " << row;
  // Beside the panel the story is dimmed, not hidden.
  const Rgb beside = At(frame, 200, 200);
  EXPECT_LT(beside.r + beside.g + beside.b, 200);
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

}  // namespace
}  // namespace menutest
