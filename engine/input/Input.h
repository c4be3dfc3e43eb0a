#pragma once
// Keys, mouse, wheel, touches and text for the current frame.
//
// Everything arrives through one queue: the window layer and headless tests
// both call the Inject functions, and the Input-phase frame hook installed by
// Install() turns the events due this frame into the state read here. A tap
// injected now is seen by the next frame. Main thread only.
//
// The state is process-wide and belongs to the run: each runtime's end
// (Runtime::AtEndOfEveryRun, registered in Input.cpp) clears every key,
// pointer, touch and pending event and puts the two switches back on, so
// the next runtime starts with nothing held.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Runtime;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // ---- wiring
  // Adds the frame hook that starts each frame's input (once per runtime).
  static void Install(Runtime& runtime);
  // Takes the events due this frame; the installed hook calls it.
  static void BeginFrame();
  // Forgets all state and pending events (the switches below stay).
  static void Reset();
  // Frame-hook order of input processing; the event system runs after it.
  static constexpr int kHookOrder = -100;

  // ---- the queue (framesLater 0: seen by the next frame)
  static void Inject(InputEvent event, int framesLater = 0);
  static void InjectKey(KeyCode key, bool down, int framesLater = 0);
  static void InjectMouseButton(int button, bool down, Vec2 position, int framesLater = 0);
  static void InjectMouseMove(Vec2 position, int framesLater = 0);
  static void InjectWheel(Vec2 delta, int framesLater = 0);
  static void InjectTouch(int finger, PointerAction action, Vec2 position, int framesLater = 0);
  static void InjectText(std::string_view utf8, int framesLater = 0);
  // Conveniences built on the queue:
  // key down in the next frame, up in the one after.
  static void InjectKeyPress(KeyCode key);
  // mouse move, press and release at `position`, all in the next frame.
  static void InjectTap(Vec2 position, int button = 0);
  // mouse press at `from` in the next frame, one move per frame in `steps`
  // even steps, release at `to` in the frame after the last move.
  static void InjectDrag(Vec2 from, Vec2 to, int steps = 4, int button = 0);
  // finger down in the next frame, up in the one after.
  static void InjectTouchTap(int finger, Vec2 position);
  // like InjectDrag, with a finger.
  static void InjectTouchDrag(int finger, Vec2 from, Vec2 to, int steps = 4);
  static std::size_t PendingCount() { return pending_.size(); }

  // ---- keys (mouse buttons are keys Mouse0..Mouse6 too)
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By name; an unknown name is logged and reads false.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool AnyKey() { return heldCount_ > 0; }
  static bool AnyKeyDown() { return anyDown_; }

  // The phone's back key, which is Escape on a desktop. The switch lets a
  // desktop build turn the mapping off.
  static bool BackKeyDown() { return escapeIsBack_ && GetKeyDown(KeyCode::Escape); }
  static void SetEscapeIsBackKey(bool on) { escapeIsBack_ = on; }
  static bool EscapeIsBackKey() { return escapeIsBack_; }

  // ---- mouse
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 MousePosition() { return mousePosition_; }
  // Wheel notches this frame.
  static Vec2 MouseScrollDelta() { return scroll_; }
  // "Mouse ScrollWheel" (wheel y this frame), "Mouse X"/"Mouse Y" (pointer
  // movement this frame in pixels); other names are logged and read 0.
  static float GetAxis(std::string_view name);

  // ---- touches (ended and cancelled touches stay listed for the frame they end in)
  static int TouchCount() { return static_cast<int>(touches_.size()); }
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches() { return touches_; }
  // The first finger also drives Mouse0 and the mouse position (on by default).
  static void SetSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }

  // ---- text and the raw stream
  // UTF-8 text typed this frame.
  static const std::string& InputString() { return text_; }
  // This frame's pointer steps (mouse and touches) in arrival order.
  static const std::vector<PointerSample>& PointerSamples() { return samples_; }
  // This frame's events in arrival order.
  static const std::vector<InputEvent>& FrameEvents() { return frameEvents_; }

 private:
  struct Pending {
    unsigned long long due;
    InputEvent event;
  };
  static void Apply(const InputEvent& e);
  static void SetKey(KeyCode key, bool down);
  static void ApplyTouch(const TouchEvent& e);
  static Touch* FindTouch(int finger);
  // The end-of-run reset: Reset, both switches on, no runtime installed.
  static void EndOfRun(Runtime& ended);
  static const bool resetWithEachRun_;

  static inline std::vector<Pending> pending_;
  static inline unsigned long long frame_ = 0;
  static inline bool held_[kKeyCodeCount] = {};
  static inline bool down_[kKeyCodeCount] = {};
  static inline bool up_[kKeyCodeCount] = {};
  static inline std::vector<int> touchedKeys_;  // keys whose down/up flags are set this frame
  static inline int heldCount_ = 0;
  static inline bool anyDown_ = false;
  static inline bool escapeIsBack_ = true;
  static inline bool simulateMouse_ = true;
  static inline int mouseFinger_ = -1;  // finger driving the mouse, -1: none
  static inline Vec2 mousePosition_;
  static inline Vec2 mouseFrameStart_;
  static inline Vec2 scroll_;
  static inline std::vector<Touch> touches_;
  static inline std::vector<Vec2> touchFrameStart_;
  static inline std::string text_;
  static inline std::vector<PointerSample> samples_;
  static inline std::vector<InputEvent> frameEvents_;
};

}  // namespace engine
