/*
 * Queues input events by the frame they are due in and turns them into the state that the rest of
 * the engine polls. Inject sorts an event into the queue; BeginFrame advances the frame counter,
 * clears what lasted one frame, then applies the due events in order through Apply, which hands
 * keys to SetKey and fingers to ApplyTouch. Held keys and live touches carry over between frames,
 * while down and up flags, scroll, text and samples do not. All of it is static state, so the end
 * of a run has to reset it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <memory>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// The runtime the frame hook is installed in; cleared when that runtime ends,
// so a later runtime (even at the same address) installs anew.
Runtime* g_hookRuntime = nullptr;

// Zero and values at or past the count fail, so a key that passes can index the held, down and up
// arrays.
bool ValidKey(KeyCode key) {
  int v = static_cast<int>(key);
  return v > 0 && v < kKeyCodeCount;
}

// The error is logged on each call, so polling a misspelt name logs every time it is asked.
std::optional<KeyCode> Named(std::string_view name) {
  auto key = KeyCodeFromName(name);
  if (!key) Log::Error(Format("Input: unknown key name \"{0}\"", name));
  return key;
}

}  // namespace

const bool Input::resetWithEachRun_ = Runtime::AtEndOfEveryRun(&Input::EndOfRun);

void Input::Install(Runtime& runtime) {
  // A second install in the same runtime would run BeginFrame twice a frame, and the second run
  // would wipe the down and up flags before they were read.
  if (g_hookRuntime == &runtime) return;
  g_hookRuntime = &runtime;
  runtime.AddFrameHook(FramePhase::Input, [] { BeginFrame(); }, kHookOrder);
}

void Input::EndOfRun(Runtime&) {
  Reset();
  escapeIsBack_ = true;
  simulateMouse_ = true;
  g_hookRuntime = nullptr;
}

// frame_ keeps counting across a reset. That is harmless because due frames are computed from its
// current value and the queue is emptied here.
void Input::Reset() {
  pending_.clear();
  std::fill(std::begin(held_), std::end(held_), false);
  std::fill(std::begin(down_), std::end(down_), false);
  std::fill(std::begin(up_), std::end(up_), false);
  touchedKeys_.clear();
  heldCount_ = 0;
  anyDown_ = false;
  mouseFinger_ = -1;
  mousePosition_ = mouseFrameStart_ = scroll_ = Vec2{};
  touches_.clear();
  touchFrameStart_.clear();
  text_.clear();
  samples_.clear();
  frameEvents_.clear();
}

// ---------------------------------------------------------------- the queue

void Input::Inject(InputEvent event, int framesLater) {
  if (framesLater < 0) framesLater = 0;
  // frame_ is the frame last begun, so the next one is frame_ + 1. At frame 10, framesLater 2
  // gives due 13, and the event goes behind others due in 13 but ahead of those due in 14.
  unsigned long long due = frame_ + 1 + static_cast<unsigned long long>(framesLater);
  // Keep the queue ordered by frame, arrival order within a frame.
  auto at = std::upper_bound(pending_.begin(), pending_.end(), due,
                             [](unsigned long long d, const Pending& p) { return d < p.due; });
  pending_.insert(at, Pending{due, std::move(event)});
}

void Input::InjectKey(KeyCode key, bool down, int framesLater) { Inject(KeyEvent{key, down}, framesLater); }

void Input::InjectMouseButton(int button, bool down, Vec2 position, int framesLater) {
  Inject(MouseButtonEvent{button, down, position}, framesLater);
}

void Input::InjectMouseMove(Vec2 position, int framesLater) { Inject(MouseMoveEvent{position}, framesLater); }

void Input::InjectWheel(Vec2 delta, int framesLater) { Inject(WheelEvent{delta}, framesLater); }

void Input::InjectTouch(int finger, PointerAction action, Vec2 position, int framesLater) {
  Inject(TouchEvent{finger, action, position}, framesLater);
}

void Input::InjectText(std::string_view utf8, int framesLater) { Inject(TextEvent{std::string(utf8)}, framesLater); }

void Input::InjectKeyPress(KeyCode key) {
  InjectKey(key, true, 0);
  InjectKey(key, false, 1);
}

// Press and release land in one frame, so that frame reads both button down and button up as true
// while the button itself reads as not held.
void Input::InjectTap(Vec2 position, int button) {
  InjectMouseMove(position);
  InjectMouseButton(button, true, position);
  InjectMouseButton(button, false, position);
}

void Input::InjectDrag(Vec2 from, Vec2 to, int steps, int button) {
  // At least one step, so a move to the end point always comes before the release.
  if (steps < 1) steps = 1;
  InjectMouseMove(from);
  InjectMouseButton(button, true, from);
  for (int i = 1; i <= steps; ++i) {
    // From x 0 to 100 in 4 steps, the moves land on 25, 50, 75 and 100, one per frame; the last t
    // is exactly 1, so the drag ends on `to`.
    float t = static_cast<float>(i) / static_cast<float>(steps);
    InjectMouseMove(from + (to - from) * t, i);
  }
  InjectMouseButton(button, false, to, steps + 1);
}

void Input::InjectTouchTap(int finger, Vec2 position) {
  InjectTouch(finger, PointerAction::Down, position, 0);
  InjectTouch(finger, PointerAction::Up, position, 1);
}

void Input::InjectTouchDrag(int finger, Vec2 from, Vec2 to, int steps) {
  if (steps < 1) steps = 1;
  InjectTouch(finger, PointerAction::Down, from, 0);
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    InjectTouch(finger, PointerAction::Move, from + (to - from) * t, i);
  }
  // The release has a frame of its own, so readers see the finger Moved at the end point before
  // they see it Ended.
  InjectTouch(finger, PointerAction::Up, to, steps + 1);
}

// ---------------------------------------------------------------- the frame

void Input::BeginFrame() {
  // Counted first, because Inject stamped events for the next frame with frame_ + 1.
  ++frame_;
  // Only keys that changed last frame are cleared, which spares a sweep over the whole arrays;
  // held_ is left alone.
  for (int k : touchedKeys_) down_[k] = up_[k] = false;
  touchedKeys_.clear();
  anyDown_ = false;
  scroll_ = Vec2{};
  text_.clear();
  samples_.clear();
  frameEvents_.clear();
  // Taken before any event is applied, so the mouse axes cover all of this frame's movement.
  mouseFrameStart_ = mousePosition_;

  // Touches that ended last frame leave; the rest start the frame stationary.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    Touch& t = touches_[i];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // The mouse is given up a frame after the finger lifts. A finger that goes down in the
      // lifting frame therefore does not take it over, and neither do fingers already down, since
      // only a new Down claims it.
      if (t.fingerId == mouseFinger_) mouseFinger_ = -1;
      continue;
    }
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2{};
    touches_[kept++] = t;
  }
  touches_.resize(kept);
  // touchFrameStart_ runs parallel to touches_: the same index means the same finger, so both must
  // change size together.
  touchFrameStart_.resize(kept);
  for (std::size_t i = 0; i < kept; ++i) touchFrameStart_[i] = touches_[i].position;

  // The queue is sorted by due frame, so the due events are exactly its front part.
  std::size_t due = 0;
  while (due < pending_.size() && pending_[due].due <= frame_) ++due;
  if (due == 0) return;
  // Move the due events out first: a handler called later may inject more.
  std::vector<Pending> now(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.begin() + static_cast<std::ptrdiff_t>(due)));
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
  frameEvents_.reserve(now.size());
  for (Pending& p : now) {
    Apply(p.event);
    frameEvents_.push_back(std::move(p.event));
  }
}

void Input::SetKey(KeyCode key, bool down) {
  if (!ValidKey(key)) return;
  int k = static_cast<int>(key);
  // Repeats change nothing, so a key repeat raises no second down flag and heldCount_ stays exact.
  if (held_[k] == down) return;
  held_[k] = down;
  if (down) {
    down_[k] = true;
    anyDown_ = true;
    ++heldCount_;
  } else {
    up_[k] = true;
    --heldCount_;
  }
  // A key pressed and released in one frame is listed twice, which only clears its flags twice.
  touchedKeys_.push_back(k);
}

// The pointer goes stale once touches_ grows or is compacted. Touches that ended this frame are
// still found.
Touch* Input::FindTouch(int finger) {
  for (Touch& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void Input::ApplyTouch(const TouchEvent& e) {
  // The early returns below leave before the sample is stored, so an event that is dropped never
  // reaches the pointer stream.
  Touch* t = FindTouch(e.finger);
  PointerSample s;
  s.pointerId = e.finger;
  s.position = e.position;
  s.touch = true;
  switch (e.action) {
    case PointerAction::Down:
      if (t) {  // a second down without an up: treat it as a move
        s.action = PointerAction::Move;
        // Began is kept, so a finger that lands and moves within one frame still shows its start.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      } else {
        touches_.push_back(Touch{e.finger, e.position, Vec2{}, TouchPhase::Began});
        touchFrameStart_.push_back(e.position);
        // push_back may have moved the storage, so t is taken only afterwards.
        t = &touches_.back();
        s.action = PointerAction::Down;
        if (simulateMouse_ && mouseFinger_ < 0) {
          mouseFinger_ = e.finger;
          mousePosition_ = e.position;
          SetKey(KeyCode::Mouse0, true);
        }
      }
      break;
    case PointerAction::Move:
      if (!t) return;  // a move of a finger that never went down
      s.action = PointerAction::Move;
      if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      break;
    case PointerAction::Up:
    case PointerAction::Cancel:
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
      s.action = e.action;
      t->phase = e.action == PointerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      if (simulateMouse_ && mouseFinger_ == e.finger) {
        mousePosition_ = e.position;
        SetKey(KeyCode::Mouse0, false);
      }
      break;
    case PointerAction::Scroll:
      return;
  }
  t->position = e.position;
  // Measured from the frame's start, not the last event: from x 10, moves to 12 and then 15 give
  // 5, not 3. The pointer difference is the touch's index in both vectors.
  t->deltaPosition = e.position - touchFrameStart_[static_cast<std::size_t>(t - touches_.data())];
  // Only the polled mouse position follows; no mouse sample is added, so the stream carries this
  // finger once.
  if (simulateMouse_ && mouseFinger_ == e.finger) mousePosition_ = e.position;
  samples_.push_back(s);
}

void Input::Apply(const InputEvent& event) {
  if (auto* k = std::get_if<KeyEvent>(&event)) {
    SetKey(k->key, k->down);
  } else if (auto* b = std::get_if<MouseButtonEvent>(&event)) {
    if (b->button < 0 || b->button > 6) {
      Log::Warning(Format("Input: mouse button {0} ignored", b->button));
      return;
    }
    mousePosition_ = b->position;
    // Read before SetKey overwrites it; if it already equals the new state, the event changed
    // nothing.
    bool wasHeld = held_[static_cast<int>(MouseKey(b->button))];
    SetKey(MouseKey(b->button), b->down);
    if (wasHeld == b->down) return;  // repeated press or release without its partner
    PointerSample s;
    // Each button gets its own negative id: left is -1, right is -1 - 1 = -2.
    s.pointerId = kMousePointerId - b->button;
    s.action = b->down ? PointerAction::Down : PointerAction::Up;
    s.button = b->button;
    s.position = b->position;
    samples_.push_back(s);
  } else if (auto* m = std::get_if<MouseMoveEvent>(&event)) {
    mousePosition_ = m->position;
    PointerSample s;
    s.action = PointerAction::Move;
    s.position = m->position;
    samples_.push_back(s);
  } else if (auto* w = std::get_if<WheelEvent>(&event)) {
    // Several wheel events in a frame add up here, while each sample keeps its own delta.
    scroll_ = scroll_ + w->delta;
    PointerSample s;
    s.action = PointerAction::Scroll;
    s.position = mousePosition_;
    s.scrollDelta = w->delta;
    samples_.push_back(s);
  } else if (auto* t = std::get_if<TouchEvent>(&event)) {
    ApplyTouch(*t);
  } else if (auto* x = std::get_if<TextEvent>(&event)) {
    text_ += x->text;
  }
}

// ---------------------------------------------------------------- reading

bool Input::GetKey(KeyCode key) { return ValidKey(key) && held_[static_cast<int>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && down_[static_cast<int>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && up_[static_cast<int>(key)]; }

bool Input::GetKey(std::string_view name) {
  auto k = Named(name);
  return k && GetKey(*k);
}
bool Input::GetKeyDown(std::string_view name) {
  auto k = Named(name);
  return k && GetKeyDown(*k);
}
bool Input::GetKeyUp(std::string_view name) {
  auto k = Named(name);
  return k && GetKeyUp(*k);
}

// The range is checked before the number is mapped to a key; anything outside 0 to 6 reads false
// without a log entry.
bool Input::GetMouseButton(int button) { return button >= 0 && button <= 6 && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button <= 6 && GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button <= 6 && GetKeyUp(MouseKey(button)); }

float Input::GetAxis(std::string_view name) {
  if (name == "Mouse ScrollWheel") return scroll_.y;
  // Net movement, so a mouse that goes from 100 to 130 and back to 110 within the frame reads 10.
  if (name == "Mouse X") return mousePosition_.x - mouseFrameStart_.x;
  if (name == "Mouse Y") return mousePosition_.y - mouseFrameStart_.y;
  Log::Error(Format("Input: unknown axis \"{0}\"", name));
  return 0;
}

// The index is a place in this frame's list, not a finger number, and it can shift when an earlier
// touch leaves. A bad index returns a default Touch, whose phase is Began, so check TouchCount
// first.
Touch Input::GetTouch(int index) {
  if (index < 0 || index >= TouchCount()) {
    Log::Error(Format("Input: touch {0} asked for, {1} present", index, TouchCount()));
    return Touch{};
  }
  return touches_[static_cast<std::size_t>(index)];
}

}  // namespace engine
