#pragma once
// A headless input script (--input FILE): steps run in order on the frame
// clock, for end-to-end tests and benchmarks. One step a line; blank lines
// and lines starting with '#' are skipped:
//
//   wait N                 N frames
//   tap X Y                pointer down and up at design pixels (top-left origin)
//   hold X Y SECONDS       pointer down, up after SECONDS of unscaled frame time
//   key NAME               key press and release (engine key names: Escape, Return, Space, A, F1, ...)
//   click PATH [FRAMES]    waits (FRAMES, default 900) until an object whose hierarchy
//                          path ends with PATH can take a click, then taps its centre
//                          (see FindClickable; the object must pass two frames running)
//   type TEXT              types TEXT (UTF-8, the rest of the line) into the
//                          focused text field, as composed text input arrives
//   screenshot FILE        the frame as PNG (in a window: the window's own picture as
//                          it is shown that frame, at the window's size)
//
// Parsing is strict so that a typo fails before a long run starts: an unknown
// step, a missing or bad number or an extra word is an error naming the file
// and line. The runner works from an end-of-frame hook, after the frame is
// drawn, so a screenshot holds that frame and a click looks at the layout the
// player sees. Input a step injects is seen by the next frame; the step ends
// once the frames its input arrives in have run.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace app {

enum class ScriptStepKind { Wait, Tap, Hold, Key, Click, Type, Screenshot };

struct ScriptStep {
  ScriptStepKind kind = ScriptStepKind::Wait;
  int line = 0;            // 1-based line in the script file
  int frames = 0;          // wait: frames to wait; click: frames to wait at most
  engine::Vec2 point;      // tap, hold: design pixels, origin top-left, y down
  double seconds = 0;      // hold
  engine::KeyCode key = engine::KeyCode::None;  // key
  std::string text;        // click: the path; type: the text; screenshot: the file
};

struct InputScript {
  std::string file;  // the name messages use
  std::vector<ScriptStep> steps;
};

inline constexpr int kDefaultClickTimeoutFrames = 900;

// The step's word ("wait", "tap", ...).
std::string_view StepName(ScriptStepKind kind);

// Parses a whole script. On failure `error` reads "FILE:LINE: what" and
// `out` is left with the steps before the bad line.
bool ParseInputScript(std::string_view text, std::string_view file, InputScript& out, std::string& error);
// Reads and parses the file at `path`; a folder, or a file of more than
// 16 MiB, is refused with the reason.
bool LoadInputScript(const std::string& path, InputScript& out, std::string& error);

// ---- where a step points on the screen
// A design-space point (origin top-left, y down) as a screen position
// (origin bottom-left, y up), through the same fit the overlay canvases use.
engine::Vec2 DesignToScreen(engine::Vec2 design);
// The inverse: a screen position as the design-space point a script's `tap`
// would name (what the log shows, so a logged point can be pasted into a script).
engine::Vec2 ScreenToDesign(engine::Vec2 screen);
// The screen position of the centre of `object`'s rect through its canvas
// (overlay, camera or world space). False when its canvas is not on the
// screen (drawn into a texture, or under no camera).
bool RectCentreOnScreen(const engine::GameObject& object, engine::Vec2& screen);
// Whether the object's hierarchy path ends with `path` ("A/B" matches
// ".../A/B", whole names only).
bool PathEndsWith(const engine::GameObject& object, std::string_view path);
// The first object in the loaded scenes whose path ends with `path` and that
// can take a click now: active, with an interactable button (or, without a
// button, an enabled raycast-target graphic), and the front-most raycast hit
// at its centre is the object or one of its children. Null when none;
// `screen` gets the point to tap.
engine::GameObject* FindClickable(std::string_view path, engine::Vec2& screen);

class InputScriptRunner {
 public:
  // Saves the current frame as PNG; false on failure.
  using Screenshot = std::function<bool(const std::string& path)>;
  InputScriptRunner(InputScript script, Screenshot screenshot);
  ~InputScriptRunner();
  InputScriptRunner(const InputScriptRunner&) = delete;
  InputScriptRunner& operator=(const InputScriptRunner&) = delete;

  // Runs the steps from an end-of-frame hook (before the display presents).
  // The hook goes once the script has ended.
  void Install(engine::Runtime& runtime);
  // One end-of-frame turn: runs steps until one has to wait for later frames.
  void Advance();

  bool Ended() const { return failed_ || next_ >= script_.steps.size(); }
  bool Failed() const { return failed_; }
  // For after the run: true when every step ran and none failed; a step the
  // run stopped in is logged.
  bool Finish();

  // Frame hook order in the end-of-frame phase: after the frame is drawn and
  // before the display presents (and saves its own screenshot).
  static constexpr int kHookOrder = 500;

 private:
  // Runs (or continues) the current step; true once it is done.
  bool Run(const ScriptStep& step);
  void Fail(const ScriptStep& step, std::string_view what);
  std::string Where(const ScriptStep& step) const;

  InputScript script_;
  Screenshot screenshot_;
  engine::Runtime* runtime_ = nullptr;
  int hook_ = 0;
  std::size_t next_ = 0;
  bool failed_ = false;

  // The current step's progress.
  bool started_ = false;
  bool injected_ = false;      // the step's input is on its way
  std::uint64_t frame_ = 0;    // frame of this turn
  std::uint64_t startFrame_ = 0;
  std::uint64_t doneAt_ = 0;   // the frame whose end finishes the step
  std::uint64_t pressFrame_ = 0;
  double pressTime_ = -1;      // unscaled time of the hold's press frame
  // click: the object found clickable last turn. A tap goes out only when
  // the same object passes again a frame later: components added with an
  // object that was just shown start after the next frame's input, so a tap
  // in that first frame can meet a button whose click handlers are not
  // bound yet.
  engine::Ref<engine::GameObject> candidate_;
  std::uint64_t candidateFrame_ = 0;
};

}  // namespace app
