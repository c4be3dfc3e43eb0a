/*
 * Covers the display's option parsing, its off-screen modes and its screenshots. Building a
 * display sets the process-wide screen size, so the tests that choose their own design size put
 * 1280 by 720 back at the end. The screenshot tests close the display in an inner scope and look
 * at the file afterwards, which matters where the file is written as late as the display's
 * destruction.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Display.h"

using namespace engine;

namespace {

// A command line and the options it must give; an `at` of -1 means that no frame was chosen.
struct ArgCase {
  std::vector<const char*> args;
  bool headless;
  std::string path;
  int at;
};

TEST(render_Display, ReadsItsCommandLineOptions) {
  // Frame numbers start at 1: both "zero" and "0" leave -1. An unknown option or a --screenshot
  // with no value after it is passed over without spoiling the rest.
  const ArgCase cases[] = {
      {{"p"}, false, "", -1},
      {{"p", "--headless"}, true, "", -1},
      {{"p", "--screenshot", "out.png"}, false, "out.png", -1},
      {{"p", "--headless", "--screenshot", "a.png", "--screenshot-at", "12"}, true, "a.png", 12},
      {{"p", "--screenshot-at", "zero", "--other"}, false, "", -1},
      {{"p", "--screenshot-at", "0"}, false, "", -1},
      {{"p", "--screenshot"}, false, "", -1},
  };
  for (const ArgCase& c : cases) {
    DisplayOptions o = DisplayOptions::FromArgs(static_cast<int>(c.args.size()), c.args.data());
    EXPECT_EQ(o.headless, c.headless) << c.args.size();
    EXPECT_EQ(o.screenshotPath, c.path);
    EXPECT_EQ(o.screenshotAt, c.at);
  }
}

std::filesystem::path TempPng(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string("render_display_") + name + ".png");
}

TEST(render_Display, HeadlessDrawsOffScreenAtTheDesignSize) {
  DisplayOptions o;
  o.headless = true;
  o.designSize = {320, 180};
  Display d(o);
  EXPECT_FALSE(d.Windowed());
  EXPECT_EQ(d.Frame().Width(), 320);
  EXPECT_EQ(d.Frame().Height(), 180);
  EXPECT_EQ(Screen::Width(), 320);
  EXPECT_TRUE(d.Pump());
  Vec2 s = d.WindowToScreen(10, 20);
  EXPECT_FLOAT_EQ(s.x, 10);
  // Window y runs down from the top, so 20 becomes 180 - 20 = 160.
  EXPECT_FLOAT_EQ(s.y, 160) << "screen y is up from the bottom";
  Screen::SetSize(1280, 720);
}

TEST(render_Display, WithoutAVideoDeviceItFallsBackOffScreen) {
  // Tests run with the dummy video driver.
  Display d;
  EXPECT_FALSE(d.Windowed());
  EXPECT_TRUE(d.Pump());
}

TEST(render_Display, ScreenshotAtAFrameWritesThatFrame) {
  auto path = TempPng("at");
  // Removes what an earlier run may have left, so the file read below must come from this one.
  std::filesystem::remove(path);
  DisplayOptions o;
  o.headless = true;
  o.designSize = {64, 32};
  o.screenshotPath = path.string();
  o.screenshotAt = 2;
  {
    // The display is declared before the runtime it is installed in, so the runtime is destroyed
    // first.
    Display d(o);
    Runtime rt;
    d.Install(rt);
    int frame = 0;
    rt.AddFrameHook(FramePhase::Render, [&] {
      ++frame;
      // Only the second frame is green, so the saved colour tells which frame was written.
      d.Frame().Clear(frame == 2 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1});
    });
    // Runs one frame past the requested one: the red third frame must not overwrite the picture.
    rt.RunFrames(3);
    EXPECT_TRUE(d.ScreenshotTaken());
    EXPECT_EQ(d.PresentedFrames(), 3);
  }
  SDL_Surface* s = IMG_Load(path.string().c_str());
  ASSERT_TRUE(s) << IMG_GetError();
  EXPECT_EQ(s->w, 64);
  EXPECT_EQ(s->h, 32);
  Uint8 r, g, b;
  SDL_LockSurface(s);
  Uint32 px = 0;
  // Finds pixel (5, 5): pitch is the length of a row in bytes and may include padding. Just the
  // format's own bytes are copied, into a zeroed value, because the loaded picture may have fewer
  // than four per pixel.
  std::memcpy(&px, static_cast<Uint8*>(s->pixels) + 5 * s->pitch + 5 * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_UnlockSurface(s);
  SDL_GetRGB(px, s->format, &r, &g, &b);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 255) << "frame 2 was green";
  SDL_FreeSurface(s);
  std::filesystem::remove(path);
  Screen::SetSize(1280, 720);
}

TEST(render_Display, ScreenshotWithoutAFrameIsTheLastOne) {
  auto path = TempPng("last");
  std::filesystem::remove(path);
  DisplayOptions o;
  o.headless = true;
  o.designSize = {16, 16};
  o.screenshotPath = path.string();
  {
    Display d(o);
    d.Frame().Clear(Color::White());
    d.Present();
    // With a path but no frame number nothing is saved while the display lives; the last presented
    // frame is written when it is destroyed.
    EXPECT_FALSE(d.ScreenshotTaken());
  }
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);
  Screen::SetSize(1280, 720);
}

TEST(render_Display, UnwritablePathIsLoggedNotFatal) {
  DisplayOptions o;
  o.headless = true;
  o.designSize = {8, 8};
  Display d(o);
  EXPECT_FALSE(d.SaveScreenshot("/nonexistent-dir/x/y.png"));
  Screen::SetSize(1280, 720);
}

}  // namespace
