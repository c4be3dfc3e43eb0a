// The settings form is drawn: pixels of both tabs at chosen points.
#include <cstdlib>
#include <set>
#include <string>

#include "engine/render/Painter.h"
#include "tests/src/settings/SettingsFixture.h"

namespace settingstest {
namespace {

struct Rgb {
  int r, g, b;
};
Rgb At(engine::Painter& frame, int x, int yFromTop) {
  const engine::Color c = frame.ReadPixel(x, yFromTop);
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}
bool Near(Rgb a, Rgb b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
// Distinct colours along a row of the frame.
int ColoursAlong(engine::Painter& frame, int yFromTop) {
  std::set<int> seen;
  for (int x = 0; x < 1280; x += 4) {
    Rgb c = At(frame, x, yFromTop);
    seen.insert((c.r << 16) | (c.g << 8) | c.b);
  }
  return static_cast<int>(seen.size());
}

TEST_F(SettingsTest, BothTabsAreDrawn) {
  ASSERT_TRUE(Open());
  engine::Painter& frame = display->Frame();
  if (const char* dir = std::getenv("AVG_SETTINGS_SHOTS")) frame.SavePng(std::string(dir) + "/settings-game.png");
  const Rgb gold{0xC9, 0xA8, 0x5C};
  EXPECT_TRUE(Near(At(frame, 640, 95), gold)) << "the header's rule";
  EXPECT_TRUE(Near(At(frame, 365, 79), gold) || Near(At(frame, 365, 19), gold)) << "the game tab's highlight frame";
  EXPECT_TRUE(Near(At(frame, 1150, 30), {0x8E, 0x2B, 0x2B})) << "the return button";
  // The skip row's read box shows its mark (the default skips read text).
  EXPECT_TRUE(Near(At(frame, 554 + 3, static_cast<int>(RowY(0))), gold)) << "the read-only mark";
  // Each row's label and controls draw more than a plain panel would.
  for (int row : {0, 2, 3, 10}) EXPECT_GT(ColoursAlong(frame, static_cast<int>(RowY(row))), 6) << "row " << row;

  TapAt(kSoundTabX, kHeaderY);
  if (const char* dir = std::getenv("AVG_SETTINGS_SHOTS")) frame.SavePng(std::string(dir) + "/settings-sound.png");
  EXPECT_TRUE(Near(At(frame, 567, 79), gold) || Near(At(frame, 567, 19), gold)) << "the sound tab's highlight frame";
  // The music slider's fill is gold from its start (8 of 10 by default).
  EXPECT_TRUE(Near(At(frame, 76 + 16 + 132 + 12 + 20, 116 + 8 + 20), gold)) << "the music slider's fill";
  EXPECT_GT(ColoursAlong(frame, 116 + 8 + 20), 6);

  TapAt(kHelpX, kHeaderY);
  if (const char* dir = std::getenv("AVG_SETTINGS_SHOTS")) frame.SavePng(std::string(dir) + "/settings-help.png");
  EXPECT_TRUE(Near(At(frame, 640, 360 - 280 + 1), gold)) << "the help panel's frame";
}

}  // namespace
}  // namespace settingstest
