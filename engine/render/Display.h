#pragma once
// Where frames go: a window when a display exists, an off-screen frame
// otherwise (--headless, or no video driver but the dummy one). Either way
// the picture is composed in the same off-screen Painter at the design size;
// a window shows it scaled to fit (letterboxed), so a screenshot or a pixel
// test sees exactly what the window shows. Screen::Width/Height are set to
// the frame size, and window pointer positions are mapped onto the frame
// before they reach Input.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Painter.h"

namespace engine {

class Runtime;

struct DisplayOptions {
  bool headless = false;
  std::string screenshotPath;  // empty: no screenshot
  int screenshotAt = -1;       // presented frame (from 1) to save; -1: the last one, when the display closes
  Vec2 designSize{0, 0};       // 0: Screen::DesignSize()
  std::string title = "avgplayer";

  // Reads --headless, --screenshot PATH and --screenshot-at FRAME; leaves
  // other arguments alone. A bad value is logged and ignored.
  static DisplayOptions FromArgs(int argc, const char* const* argv);
};

class Display {
 public:
  explicit Display(DisplayOptions options = {});
  ~Display();  // saves the pending screenshot of the last frame
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  const DisplayOptions& Options() const { return options_; }
  bool Windowed() const;
  // The frame every camera and canvas draws into.
  Painter& Frame() { return *frame_; }

  // Hands window events to Input; false once the window was closed or
  // the application asked to quit. Headless: always true.
  bool Pump();
  // Shows the frame in the window (composing it first when its drawing
  // changed) and saves the screenshot when its frame has come. Headless,
  // nothing is composed unless a screenshot is due. Counts presented frames.
  void Present();
  int PresentedFrames() const { return presented_; }
  bool ScreenshotTaken() const { return screenshotTaken_; }
  bool SaveScreenshot(const std::string& path);
  // In a window: the window's own picture, read back from its renderer as
  // the next Present shows it (after the frame is scaled in, before it is
  // flipped), saved as PNG at the window's size. Shots asked for within one
  // frame are all written at its Present; a failed read or write is logged.
  // False without a window.
  bool QueueWindowShot(const std::string& path);
  // Window shots written so far, and those that could not be.
  int WindowShotsWritten() const { return windowShotsWritten_; }
  int WindowShotsFailed() const { return windowShotsFailed_; }

  // Presents at the end of every frame (EndOfFrame hook) of this runtime's
  // run; the hook ends with the run, and a display kept past it leaves the
  // next runtime alone until installed there.
  void Install(Runtime& runtime);

  // An error message box titled `title`, on its own (no window needed), for
  // a failure the player must see even without a terminal. The caller asks
  // only when a display exists; without one SDL shows nothing.
  static void ShowErrorMessage(const std::string& title, const std::string& text);

  // A window position (origin top-left) as a screen position on the frame
  // (origin bottom-left, y up), undoing the fit-to-window scaling.
  Vec2 WindowToScreen(float x, float y) const;

  struct Window;

 private:
  void WriteWindowShots(int width, int height);
  DisplayOptions options_;
  std::unique_ptr<Painter> frame_;
  std::unique_ptr<Window> window_;
  int presented_ = 0;
  bool screenshotTaken_ = false;
  std::vector<std::string> windowShots_;  // due at the next Present
  std::vector<std::uint8_t> windowPixels_;  // read-back buffer, kept between shots
  int windowShotsWritten_ = 0;
  int windowShotsFailed_ = 0;
  Runtime* runtime_ = nullptr;
  int hook_ = 0;
  std::weak_ptr<void> hooked_;  // alive while the hook is
};

}  // namespace engine
