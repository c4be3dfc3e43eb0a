#include <cmath>
#include <filesystem>

#include "tests/src/title/TitleFixture.h"
#include "tests/support/HeadlessFrame.h"

namespace titletest {
namespace {

// The title drawn headless before and after the press; the pictures are
// saved as title_intro.png and, once "main" has played, title.png in the
// test's build folder.
TEST_F(TitleTest, TheTitleDrawsItsBackgroundAndTheButtonListFadesInAfterThePress) {
  testsupport::HeadlessFrame headless(*rt);
  engine::Display& display = headless.Display();
  ASSERT_TRUE(ShowTitle());
  rt->RunFrames(2);

  engine::Painter& frame = display.Frame();
  // Pixels from the frame's top-left.
  auto near = [&](int x, int y, engine::Color want, const char* what) {
    engine::Color got = frame.ReadPixel(x, y);
    EXPECT_NEAR(got.r, want.r, 0.07) << what;
    EXPECT_NEAR(got.g, want.g, 0.07) << what;
    EXPECT_NEAR(got.b, want.b, 0.07) << what;
  };
  const engine::Color sky{0x14 / 255.f, 0x1A / 255.f, 0x3A / 255.f};  // the top of the evening sky
  const engine::Color accent{0xFF / 255.f, 0xB3 / 255.f, 0x47 / 255.f};
  // The list's right edge is 110 from the screen's, its centre 60 below the
  // middle; each button is 320 x 50, 58 apart, with a 6 wide accent bar on its left.
  const int listLeft = 1280 - 110 - 320;
  const int startMiddle = 360 + 60 - 398 / 2 + 25;
  near(640, 6, sky, "background before the press");
  {
    engine::Color got = frame.ReadPixel(listLeft + 3, startMiddle);
    EXPECT_GT(std::abs(got.g - accent.g) + std::abs(got.b - accent.b), 0.2f) << "the list is hidden during the intro";
  }
  EXPECT_TRUE(display.SaveScreenshot((std::filesystem::current_path() / "title_intro.png").string()));

  TapMiddle();
  ASSERT_TRUE(RunUntil([&] { return !PressAreaShown(); }, 120));
  ASSERT_FALSE(PressAreaShown());
  rt->RunFrames(2);
  near(640, 6, sky, "background");
  near(listLeft + 3, startMiddle, accent, "the start button's accent bar");
  near(listLeft + 3, startMiddle + 6 * 58, accent, "the quit button's accent bar");
  {
    // The glossary button's plate darkens the hills behind it.
    const int y = startMiddle + 4 * 58 + 18;
    const engine::Color plate = frame.ReadPixel(listLeft + 30, y);
    const engine::Color beside = frame.ReadPixel(listLeft - 20, y);
    EXPECT_LT(plate.r + plate.g + plate.b, beside.r + beside.g + beside.b - 0.15f) << "a dark plate behind the label";
  }
  const std::string path = (std::filesystem::current_path() / "title.png").string();
  EXPECT_TRUE(display.SaveScreenshot(path));
  EXPECT_TRUE(std::filesystem::exists(path));

  // With the press area gone a tap reaches the buttons (the second one, the load screen's).
  engine::Input::InjectTap({static_cast<float>(listLeft + 160), static_cast<float>(720 - (startMiddle + 58))});
  rt->RunFrames(2);
  EXPECT_NE(fsm->GetUIForm("uisaveload"), nullptr) << "the load screen was asked for";
}

}  // namespace
}  // namespace titletest
