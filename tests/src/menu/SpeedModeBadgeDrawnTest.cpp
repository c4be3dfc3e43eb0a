// The advance-mode badge over the story, through the form framework (which
// sizes its root to the screen): drawn small at the top right, the line
// below it undimmed, and only a tap on the badge itself ends the mode; taps
// anywhere else on the talk window stay the window's.
#include <cstdlib>
#include <string>

#include "engine/render/Painter.h"
#include "src/story/talk/UISpeedMode.h"
#include "tests/src/menu/MenuFixture.h"

namespace menutest {
namespace {

using avg::ENUM_SPEEDMODE;

struct Rgb {
  int r, g, b;
};
Rgb At(engine::Painter& frame, int x, int yFromTop) {
  const engine::Color c = frame.ReadPixel(x, yFromTop);
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}
template <typename Keep>
int Count(engine::Painter& frame, int x0, int y0, int x1, int y1, Keep keep) {
  int n = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) n += keep(At(frame, x, y)) ? 1 : 0;
  return n;
}
bool White(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Cream(Rgb c) { return c.r > 220 && c.g > 200 && c.b > 140 && c.b < 200; }
void Keep(engine::Painter& frame, const char* name) {
  if (const char* dir = std::getenv("AVG_MENU_SHOTS")) frame.SavePng(std::string(dir) + "/" + name);
}

class SpeedModeBadgeDrawn : public MenuTest {
 protected:
  [[nodiscard]] bool ShowTheBadge(ENUM_SPEEDMODE mode) {
    if (mode == ENUM_SPEEDMODE::Auto) {
      Modes()->ChangeAutoMode();
    } else {
      avg::GameMenuSetting* settings = Data()->GetgameMenuSetting();
      settings->isForce = mode == ENUM_SPEEDMODE::SpeedForce;
      settings->isRead = mode == ENUM_SPEEDMODE::SpeedRead;
      Modes()->ChangeSpeedMode();
    }
    return RunUntil([&] { return Shown("uispeedmode") && fsm->IsPause(); }, 300) && Frames(2);
  }
};

TEST_F(SpeedModeBadgeDrawn, TheBadgeIsSmallAtTheTopRightAndTheLineBelowIsUndimmed) {
  ASSERT_TRUE(PlayToTheFirstLine());
  engine::Painter& frame = display->Frame();
  const int leftBefore = Count(frame, 60, 545, 640, 590, White);
  ASSERT_GT(leftBefore, 150) << "the first line's left half";
  ASSERT_TRUE(ShowTheBadge(ENUM_SPEEDMODE::Auto));
  Keep(frame, "badge-auto.png");

  EXPECT_TRUE(Cream(At(frame, 1099, 87))) << "the badge's edge";
  EXPECT_GT(Count(frame, 1110, 70, 1250, 104, Cream), 15) << "its label, whole on the badge";
  const Rgb plate = At(frame, 1248, 70);
  EXPECT_LT(plate.r + plate.g + plate.b, 150) << "its dark plate";
  EXPECT_GT(Count(frame, 1124, 16, 1256, 60, White), 25) << "the menu button above it, uncovered";
  EXPECT_EQ(Count(frame, 0, 600, 640, 720, Cream), 0) << "nothing of it at the lower left";
  // The same line, as bright as before the badge came.
  EXPECT_TRUE(Showing(kLine1));
  const int leftAfter = Count(frame, 60, 545, 640, 590, White);
  EXPECT_GE(leftAfter, leftBefore * 9 / 10) << leftBefore << " before, " << leftAfter << " after";
  Modes()->ChangeNormalMode();
}

TEST_F(SpeedModeBadgeDrawn, OnlyATapOnTheBadgeEndsTheMode) {
  struct Case {
    float x, yFromTop;
    bool ends;
  };
  const Case cases[] = {
      {300, 600, false},   // the left half of the talk window
      {1000, 600, false},  // its right half
      {40, 700, false},    // the lower-left corner
      {640, 120, false},   // the stage above the window
      {1176, 87, true},    // the badge
  };
  ASSERT_TRUE(PlayToTheFirstLine());
  for (ENUM_SPEEDMODE mode : {ENUM_SPEEDMODE::Auto, ENUM_SPEEDMODE::SpeedForce}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + " at " + std::to_string(c.x) + "," +
                   std::to_string(c.yFromTop));
      if (Modes()->CurSpeedMode() != mode) {
        ASSERT_TRUE(ShowTheBadge(mode));
      }
      TapAt(c.x, c.yFromTop);
      rt->RunFrames(3);
      EXPECT_EQ(Modes()->CurSpeedMode() == ENUM_SPEEDMODE::Normal, c.ends);
      EXPECT_EQ(!Shown("uispeedmode"), c.ends);
    }
    // The forced skip runs to the choice, which pauses it; the automatic
    // mode is stopped above and the story stands on a line.
    if (Modes()->CurSpeedMode() != ENUM_SPEEDMODE::Normal) Modes()->ChangeNormalMode();
  }
}

}  // namespace
}  // namespace menutest
