// The back-log drawn headless at the design size over the sample's story,
// saved as history.png in the test's build folder for a look: the header
// with the back button, the cells of the lines seen, the selected one
// brighter, and the jump button in the footer.
#include <filesystem>

#include "tests/src/history/HistoryFixture.h"

namespace historytest {
namespace {

TEST_F(HistoryTest, TheBackLogDrawsItsCellsButtonsAndSelection) {
  ASSERT_TRUE(PlayToTheThirdLine());
  ASSERT_TRUE(Open());
  ASSERT_NE(Cell(1), nullptr);
  Cell(1)->OnBtnClick();
  rt->RunFrames(2);
  engine::Painter& frame = display->Frame();
  auto brightness = [&](int x, int y) {
    const engine::Color c = frame.ReadPixel(x, y);
    return c.r + c.g + c.b;
  };
  // Counts light pixels (text) in a box; y from the top.
  auto light = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; y += 2)
      for (int x = x0; x < x1; x += 2) n += brightness(x, y) > 2.2f ? 1 : 0;
    return n;
  };
  const engine::Color back = frame.ReadPixel(1280 - 48 - 20, 18 + 10);
  EXPECT_GT(back.r, back.g + 0.2f) << "the back button";
  EXPECT_LT(brightness(20, 400), 0.4f) << "the screen behind the list";
  // The cells from the top of the list (y 114): 124 tall, 10 apart.
  EXPECT_GT(brightness(300, 176), brightness(20, 400)) << "a cell plate";
  EXPECT_GT(light(340, 250, 1100, 370), 40) << "the selected line is drawn white";
  EXPECT_EQ(light(340, 120, 1100, 236), 0) << "the others grey";
  const engine::Color jump = frame.ReadPixel(640 + 170, 720 - 18 - 8);
  EXPECT_GT(jump.r, jump.b + 0.15f) << "the jump button";
  EXPECT_TRUE(display->SaveScreenshot((std::filesystem::current_path() / "history.png").string()));
}

}  // namespace
}  // namespace historytest
