// The save and load screens drawn headless at the design size; the pictures
// are saved as saveload_save.png and saveload_load.png in the test's build
// folder, for a look.
#include <filesystem>

#include "tests/src/saveload/SaveLoadFixture.h"

namespace saveloadtest {
namespace {

TEST_F(SaveLoadTest, TheScreensDrawTheirTitleCellsAndBackButton) {
  PutSummary(0, "1", "Four bells. The tide tables say the last crossing left an hour ago.");
  PutSummary(2, "prologue", "The tables are paper, Zub. The water has never read them.");
  ASSERT_TRUE(Open(0));
  rt->RunFrames(2);
  engine::Painter& frame = display->Frame();
  auto brightness = [&](int x, int y) {
    const engine::Color c = frame.ReadPixel(x, y);
    return c.r + c.g + c.b;
  };
  // The back button's red plate at the top right, the dark screen behind
  // the list, and a cell plate lighter than the screen beside it.
  const engine::Color back = frame.ReadPixel(1280 - 48 - 20, 18 + 10);
  EXPECT_GT(back.r, back.g + 0.2f) << "the back button";
  EXPECT_LT(brightness(20, 400), 0.4f) << "the screen behind the list";
  EXPECT_GT(brightness(140 + 12, 360 - 56 - 292 + 120 + 66), brightness(20, 400)) << "a cell plate";
  EXPECT_TRUE(display->SaveScreenshot((std::filesystem::current_path() / "saveload_save.png").string()));
  ui->CloseUIForm<avg::UISaveLoad>();
  ASSERT_TRUE(Open(1));
  rt->RunFrames(2);
  EXPECT_TRUE(display->SaveScreenshot((std::filesystem::current_path() / "saveload_load.png").string()));
}

}  // namespace
}  // namespace saveloadtest
