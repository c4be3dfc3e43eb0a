#pragma once
// Plain input events as the window layer (or a test) hands them over.
//
// Positions are screen pixels with the origin at the bottom-left corner and
// y up; a window layer that gets top-left positions converts them with
// Screen::FromWindowPixel. Mouse buttons: 0 left, 1 right, 2 middle.
#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class PointerAction { Down, Move, Up, Cancel, Scroll };

struct KeyEvent {
  KeyCode key = KeyCode::None;
  bool down = true;
};
struct MouseButtonEvent {
  int button = 0;
  bool down = true;
  Vec2 position;
};
struct MouseMoveEvent {
  Vec2 position;
};
// Wheel notches: y > 0 away from the user (scroll up), x > 0 to the right.
struct WheelEvent {
  Vec2 delta;
};
// One finger. Down, Move, Up and Cancel only.
struct TouchEvent {
  int finger = 0;
  PointerAction action = PointerAction::Down;
  Vec2 position;
};
// UTF-8 text typed (after the IME has composed it).
struct TextEvent {
  std::string text;
};

using InputEvent = std::variant<KeyEvent, MouseButtonEvent, MouseMoveEvent, WheelEvent, TouchEvent, TextEvent>;

// The mouse as a pointer has the id -1 - button while pressed (-1 left,
// -2 right, -3 middle) and kMousePointerId for moves and the wheel;
// touches use their finger number.
inline constexpr int kMousePointerId = -1;

// One step of the pointer stream the event system consumes, in the order
// the events arrived within the frame.
struct PointerSample {
  int pointerId = kMousePointerId;
  PointerAction action = PointerAction::Move;
  int button = 0;  // mouse button for Down/Up; 0 for touches
  Vec2 position;
  Vec2 scrollDelta;  // Scroll only
  bool touch = false;
};

}  // namespace engine
