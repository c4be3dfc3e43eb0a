/*
 * Shows the painter's frame in an SDL window, or runs without one, and feeds the window's events
 * to Input. The constructor sets the frame and screen size and then tries to open a window;
 * window_ stays null if any step fails, and the other methods take that as drawing off-screen.
 * Install hooks Present to the end of each frame, while Pump is called separately to drain events.
 * Drawing and pointer input use the same centred, aspect-keeping fit, so a click lands on what is
 * seen under it.
 */
#include "engine/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {

// Letters, digits and F1 to F12 are mapped by their distance from the first of their range, so
// KeyCode must keep these runs unbroken and in order: SDLK_c is A + 2. Keys without a match give
// nullopt, and Pump drops them.
std::optional<KeyCode> MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    default: return std::nullopt;
  }
}

// SDL numbers buttons 1 left, 2 middle, 3 right; ours are 0 left, 1 right, 2 middle.
int MapButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // Extra buttons follow on from ours: SDL's 4 becomes 3.
    default: return b - 1;
  }
}

// Accepts the text only when the number reaches its end: "12" passes, while "12x" and an empty
// text fail and leave `out` untouched.
bool ParseInt(const char* text, int& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (*end != '\0') return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

// Owns the SDL objects of one window. It is made only after the video subsystem has started,
// because its destructor shuts that down again.
struct Display::Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* stream = nullptr;
  bool closed = false;
  bool uploaded = false;  // the stream holds a composed frame
  std::map<SDL_FingerID, int> fingers;

  // Also cleans up a half-built window when the constructor gives up early, hence the null checks.
  // The texture belongs to the renderer and the renderer to the window, so they go in that order.
  ~Window() {
    if (stream) SDL_DestroyTexture(stream);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Turns SDL's arbitrary finger ids into small numbers that stay fixed while the finger is down.
  // An unknown finger gets -1 unless `add` is set.
  int Finger(SDL_FingerID id, bool add) {
    auto it = fingers.find(id);
    if (it != fingers.end()) return it->second;
    if (!add) return -1;
    // Finds the lowest number no finger holds: with 0 and 1 down, lifting 0 makes the next finger
    // 0 again, not 2.
    int n = 0;
    for (bool taken = true; taken; ++n) {
      taken = false;
      for (auto& [k, v] : fingers) taken = taken || v == n;
      if (!taken) break;
    }
    fingers[id] = n;
    return n;
  }
};

// Arguments it does not know are passed over silently, so they can be meant for other parts of the
// program.
DisplayOptions DisplayOptions::FromArgs(int argc, const char* const* argv) {
  DisplayOptions o;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--headless") == 0) {
      o.headless = true;
    } else if (std::strcmp(a, "--screenshot") == 0) {
      if (i + 1 < argc) o.screenshotPath = argv[++i];
      else Log::Warning("--screenshot needs a file path");
    } else if (std::strcmp(a, "--screenshot-at") == 0) {
      int frame = -1;
      // The value is skipped only when it is valid; otherwise the loop looks at it again as an
      // argument of its own.
      if (i + 1 < argc && ParseInt(argv[i + 1], frame) && frame >= 1) {
        o.screenshotAt = frame;
        ++i;
      } else {
        Log::Warning("--screenshot-at needs a frame number from 1");
      }
    }
  }
  return o;
}

Display::Display(DisplayOptions options) : options_(std::move(options)) {
  // A design size counts only when both sides are positive; otherwise the screen's own is used.
  Vec2 design = options_.designSize.x > 0 && options_.designSize.y > 0 ? options_.designSize : Screen::DesignSize();
  // Rounds to the nearest pixel and keeps at least one, so the divisions by the frame size below
  // are defined.
  const int w = std::max(1, static_cast<int>(design.x + 0.5f));
  const int h = std::max(1, static_cast<int>(design.y + 0.5f));
  frame_ = std::make_unique<Painter>(w, h);
  Screen::SetSize(w, h);
  if (options_.headless) return;

  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // Input makes the first finger the mouse itself
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Info(Format("No display ({0}): drawing off-screen", SDL_GetError()));
    return;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // These drivers start without error but show nothing, so they are treated like having no
  // display. No Window exists yet to shut the subsystem down, so it is done by hand.
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
    Log::Info(Format("Video driver {0}: drawing off-screen", driver ? driver : "(none)"));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  auto win = std::make_unique<Window>();
  int ww = w, wh = h;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // Shrinks the window to fit the desktop but does not enlarge it. A 1920x1080 frame on a usable
    // 1366x768 gets min(1, 0.676, 0.64) = 0.64, so the window is 1228x691; the frame itself keeps
    // its full size.
    float s = std::min({1.0f, usable.w * 0.95f / w, usable.h * 0.9f / h});
    ww = static_cast<int>(w * s);
    wh = static_cast<int>(h * s);
  }
  win->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win->window) {
    Log::Warning(Format("No window ({0}): drawing off-screen", SDL_GetError()));
    return;  // ~Window quits the video subsystem
  }
  win->renderer = SDL_CreateRenderer(win->window, -1, SDL_RENDERER_ACCELERATED);
  if (!win->renderer) win->renderer = SDL_CreateRenderer(win->window, -1, SDL_RENDERER_SOFTWARE);
  if (!win->renderer) {
    Log::Warning(Format("No window renderer ({0}): drawing off-screen", SDL_GetError()));
    return;
  }
  // SDL reads this hint when a texture is created, so it must be set before the next call.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  win->stream = SDL_CreateTexture(win->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!win->stream) {
    Log::Warning(Format("No window texture ({0}): drawing off-screen", SDL_GetError()));
    return;
  }
  SDL_StartTextInput();
  SDL_RendererInfo info;
  SDL_GetRendererInfo(win->renderer, &info);
  Log::Info(Format("Window {0}x{1} ({2}), frame {3}x{4}", ww, wh, info.name ? info.name : "?", w, h));
  // Handed over only now that everything exists, so a non-null window_ means the renderer and
  // stream are there too.
  window_ = std::move(win);
}

Display::~Display() {
  // runtime_ is a plain pointer and may be dangling; it is used only while the hook's token shows
  // that the hook still exists.
  if (!hooked_.expired()) runtime_->RemoveFrameHook(hook_);
  if (!options_.screenshotPath.empty() && !screenshotTaken_) {
    // With no frame number given, the screenshot is of the last state, taken here at the end,
    // provided at least one frame was shown.
    if (options_.screenshotAt < 0 && presented_ > 0) SaveScreenshot(options_.screenshotPath);
    else if (options_.screenshotAt > 0)
      Log::Warning(Format("Screenshot at frame {0} not taken: only {1} frames were shown", options_.screenshotAt, presented_));
  }
}

bool Display::Windowed() const { return window_ != nullptr; }

void Display::ShowErrorMessage(const std::string& title, const std::string& text) {
  // Needs neither a window nor a started video subsystem, so it also works when start-up failed.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

void Display::Install(Runtime& runtime) {
  // Installing again moves the display to the new runtime; without this the old hook would go on
  // presenting as well.
  if (!hooked_.expired()) runtime_->RemoveFrameHook(hook_);
  // The token lives in the hook, so it goes with the hook's runtime: a
  // display kept past its run never reaches into a later runtime, even one
  // at the same address with a hook of the same id.
  auto token = std::make_shared<char>(0);
  hooked_ = token;
  runtime_ = &runtime;
  // The hook's copy of the token is the only owner left after this method returns, so hooked_
  // expires exactly when the hook is destroyed. The hook also holds `this`, which is why the
  // destructor removes it.
  hook_ = runtime.AddFrameHook(FramePhase::EndOfFrame, [this, token] { Present(); }, 1000);
}

// Undoes the fit that Present draws with and then turns y up. With an 800x600 frame in a 1600x600
// window the scale is 1 and each side bar 400 wide, so (500, 50) becomes (100, 550). Points on the
// bars are not clamped and fall outside the frame.
Vec2 Display::WindowToScreen(float x, float y) const {
  const float fw = static_cast<float>(frame_->Width()), fh = static_cast<float>(frame_->Height());
  if (window_) {
    int ww = 0, wh = 0;
    // Mouse events come in window units, which on a high-density display differ from the output
    // pixels Present works in, so the window size is the right one here.
    SDL_GetWindowSize(window_->window, &ww, &wh);
    if (ww > 0 && wh > 0) {
      float s = std::min(ww / fw, wh / fh);
      x = (x - (ww - fw * s) * 0.5f) / s;
      y = (y - (wh - fh * s) * 0.5f) / s;
    }
  }
  return {x, fh - y};
}

bool Display::Pump() {
  // Without a window there is nothing to close, so the caller is told to keep running.
  if (!window_) return true;
  Window& w = *window_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // The rest of the queue is still handled; closed stays set, so this and every later call
        // return false.
        w.closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) w.closed = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Held keys send repeated downs; only the real press and release go on. Repeated
        // characters still arrive as text input.
        if (e.key.repeat) break;
        if (auto key = MapKey(e.key.keysym.sym)) Input::InjectKey(*key, e.type == SDL_KEYDOWN);
        break;
      case SDL_TEXTINPUT:
        Input::InjectText(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        // Skips mouse events SDL makes up from touches; the finger events below already report
        // them.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::InjectMouseMove(WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        Input::InjectMouseButton(MapButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                 WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEWHEEL: {
        float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // A flipped wheel reports its values reversed, so the sign turns them back to the usual
        // direction.
        Input::InjectWheel({e.wheel.preciseX * sign, e.wheel.preciseY * sign});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w.window, &ww, &wh);
        // Finger positions are fractions of the window, so they are scaled to window units first:
        // 0.5 in a 1600 wide window is 800.
        Vec2 pos = WindowToScreen(e.tfinger.x * ww, e.tfinger.y * wh);
        // Only a press may claim a number. A move or release of a finger whose press was not seen
        // gives -1 and is dropped.
        int finger = w.Finger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (finger < 0) break;
        PointerAction action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                               : e.type == SDL_FINGERUP ? PointerAction::Up
                                                        : PointerAction::Move;
        Input::InjectTouch(finger, action, pos);
        // Released only after the Up was sent, since that event still needs the number.
        if (e.type == SDL_FINGERUP) w.fingers.erase(e.tfinger.fingerId);
        break;
      }
      default:
        break;
    }
  }
  return !w.closed;
}

void Display::Present() {
  // Counts with or without a window and before the screenshot check, so the first frame is 1, as
  // --screenshot-at expects.
  ++presented_;
  if (window_) {
    Window& w = *window_;
    // The frame is composed here, and only when its drawing changed since
    // the last one shown; an unchanged frame is presented as it is.
    if (frame_->Compose() || !w.uploaded) {
      SDL_UpdateTexture(w.stream, nullptr, frame_->FramePixels(), frame_->Width() * 4);
      w.uploaded = true;
    }
    int ow = 0, oh = 0;
    // Measured on every frame, in pixels, so a resized window is fitted anew without any event
    // handling.
    SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
    const float fw = static_cast<float>(frame_->Width()), fh = static_cast<float>(frame_->Height());
    // The smaller ratio keeps the whole frame visible; what is left over is split evenly and stays
    // the black of the clear below.
    float s = std::min(ow / fw, oh / fh);
    SDL_Rect dst{static_cast<int>((ow - fw * s) * 0.5f), static_cast<int>((oh - fh * s) * 0.5f),
                 static_cast<int>(fw * s + 0.5f), static_cast<int>(fh * s + 0.5f)};
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.stream, nullptr, &dst);
    if (!windowShots_.empty()) WriteWindowShots(ow, oh);
    SDL_RenderPresent(w.renderer);
  }
  // Tests for this one frame number, so a save that fails here is not tried again on a later
  // frame.
  if (!options_.screenshotPath.empty() && !screenshotTaken_ && options_.screenshotAt == presented_) {
    SaveScreenshot(options_.screenshotPath);
  }
}

// Only queues the path; the picture is taken during the next Present. Without a window it refuses,
// since nothing would ever write it.
bool Display::QueueWindowShot(const std::string& path) {
  if (!window_) return false;
  windowShots_.push_back(path);
  return true;
}

void Display::WriteWindowShots(int width, int height) {
  std::vector<std::string> shots;
  // Empties the queue up front, so a failed shot is counted and logged once and not retried on
  // each frame.
  shots.swap(windowShots_);
  auto fail = [&](const std::string& path, const char* why) {
    Log::Error(Format("Window shot {0}: {1}", path, why));
    ++windowShotsFailed_;
  };
  // Three bytes per pixel with no row padding, matching the width * 3 pitch used below. The buffer
  // is a member, so later shots can reuse its memory.
  windowPixels_.resize(static_cast<std::size_t>(width) * height * 3);
  // The back buffer holds what is about to be shown; it is only defined
  // until the flip, so it is read here and not after Present.
  if (width <= 0 || height <= 0 ||
      SDL_RenderReadPixels(window_->renderer, nullptr, SDL_PIXELFORMAT_RGB24, windowPixels_.data(), width * 3) != 0) {
    for (const std::string& path : shots) fail(path, SDL_GetError());
    return;
  }
  // The surface borrows windowPixels_ without copying, so the buffer must not be resized before
  // the surface is freed.
  SDL_Surface* view =
      SDL_CreateRGBSurfaceWithFormatFrom(windowPixels_.data(), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
  if (!view) {
    for (const std::string& path : shots) fail(path, SDL_GetError());
    return;
  }
  for (const std::string& path : shots) {
    if (IMG_SavePNG(view, path.c_str()) != 0) {
      fail(path, IMG_GetError());
      // One path that cannot be written does not stop the others.
      continue;
    }
    ++windowShotsWritten_;
    Log::Info(Format("Window shot written: {0} ({1}x{2}, frame {3})", path, width, height, presented_));
  }
  SDL_FreeSurface(view);
}

// Saves the painter's frame at its own size, whatever the window shows, and so works off-screen
// too. Any successful save to the configured path counts as the requested screenshot, which keeps
// Present and the destructor from writing over it.
bool Display::SaveScreenshot(const std::string& path) {
  bool ok = frame_->SavePng(path);
  if (ok) {
    Log::Info(Format("Screenshot written: {0}", path));
    if (path == options_.screenshotPath) screenshotTaken_ = true;
  }
  return ok;
}

}  // namespace engine
