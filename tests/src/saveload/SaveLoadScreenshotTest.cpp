// The save and load screens drawn headless at the design size; the pictures
// are saved as saveload_save.png and saveload_load.png in the test's build
// folder, for a look.
#include <filesystem>

#include "tests/src/saveload/SaveLoadFixture.h"

namespace saveloadtest {
namespace {

// Where a cell draws, from the form's template: the list's cells are 1000 x
// 132, 144 apart, the first 124 below the top edge and 124 from the left;
// the icon (96 x 96) sits 16 in from the cell's left edge, centred on its
// height; the text starts 156 in, a filled cell's chapter line in the middle.
constexpr int kCellLeft = 124, kFirstCellTop = 124, kCellStep = 144;
int CellTop(int row) { return kFirstCellTop + kCellStep * row; }
constexpr int kIconCentreX = kCellLeft + 16 + 48;
int IconCentreY(int row) { return CellTop(row) + 66; }

class SaveLoadDrawn : public SaveLoadTest {
 protected:
  float Brightness(int x, int y) {
    const engine::Color c = display->Frame().ReadPixel(x, y);
    return c.r + c.g + c.b;
  }
  bool Gold(int x, int y) {
    const engine::Color c = display->Frame().ReadPixel(x, y);
    auto near = [](float v, int want) { return std::abs(v * 255 - want) < 24; };
    return near(c.r, 0xC9) && near(c.g, 0xA8) && near(c.b, 0x5C);
  }
  // Whether a gold pixel lies within `r` of (x, y).
  bool GoldNear(int x, int y, int r = 2) {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (Gold(x + dx, y + dy)) return true;
    return false;
  }
  // Text-bright pixels in the band of a cell's chapter line.
  int ChapterLinePixels(int row) {
    int bright = 0;
    for (int y = CellTop(row) + 57; y < CellTop(row) + 71; ++y)
      for (int x = kCellLeft + 156; x < kCellLeft + 560; x += 2) bright += Brightness(x, y) > 2.2f;
    return bright;
  }
};

TEST_F(SaveLoadDrawn, TheScreensDrawTheirTitleCellsAndBackButton) {
  PutSummary(0, "1", "Four bells. The tide tables say the last crossing left an hour ago.");
  PutSummary(2, "2", "The tables are paper, Zub. The water has never read them.");
  ASSERT_TRUE(Open(0));
  rt->RunFrames(2);
  // The back button's red plate at the top right, the dark screen behind
  // the list, and a cell plate lighter than the screen beside it.
  const engine::Color back = display->Frame().ReadPixel(1280 - 48 - 20, 18 + 10);
  EXPECT_GT(back.r, back.g + 0.2f) << "the back button";
  EXPECT_LT(Brightness(20, 400), 0.4f) << "the screen behind the list";
  EXPECT_GT(Brightness(140 + 12, 360 - 56 - 292 + 120 + 66), Brightness(20, 400)) << "a cell plate";
  EXPECT_TRUE(display->SaveScreenshot((std::filesystem::current_path() / "saveload_save.png").string()));
  ui->CloseUIForm<avg::UISaveLoad>();
  ASSERT_TRUE(Open(1));
  rt->RunFrames(2);
  EXPECT_TRUE(display->SaveScreenshot((std::filesystem::current_path() / "saveload_load.png").string()));
}

// A filled cell draws its chapter's medallion (a gold ring) and the chapter
// name on its middle line; an empty cell draws the pale plus of a free slot
// and nothing on that line's band but its own text.
TEST_F(SaveLoadDrawn, FilledCellsDrawTheirChapterIconAndLineEmptyOnesThePlus) {
  PutSummary(0, "1", "Four bells.");
  PutSummary(2, "2", "Morning.");
  ASSERT_TRUE(Open(0));
  rt->RunFrames(2);
  struct Case {
    int row;
    bool filled;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
    SCOPED_TRACE(c.row);
    const int cy = IconCentreY(c.row);
    EXPECT_EQ(GoldNear(kIconCentreX, cy - 45), c.filled) << "the medallion's gold ring, at its top";
    EXPECT_EQ(GoldNear(kIconCentreX - 45, cy), c.filled) << "and at its left";
    if (c.filled) {
      EXPECT_GT(ChapterLinePixels(c.row), 40) << "the chapter name";
    } else {
      // The plus: its bar crosses the centre in the pale cream of the icon.
      EXPECT_GT(Brightness(kIconCentreX, cy), 2.0f) << "the plus of a free slot";
      EXPECT_GT(Brightness(kIconCentreX - 15, cy), 2.0f);
      EXPECT_LT(Brightness(kIconCentreX - 10, cy - 10), 1.0f) << "between its arms";
    }
  }
  // The two chapters draw different pictures: the night crossing is dark
  // where the morning shore is bright.
  EXPECT_LT(Brightness(kIconCentreX - 10, IconCentreY(0) - 28), 1.0f) << "chapter 1's night sky";
  EXPECT_GT(Brightness(kIconCentreX - 10, IconCentreY(2) - 28), 2.0f) << "chapter 2's morning sky";
}

}  // namespace
}  // namespace saveloadtest
