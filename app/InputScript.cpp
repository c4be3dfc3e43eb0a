/*
 * Turns the text of an input script into a list of steps and plays them into the running engine
 * from an end-of-frame hook. LoadInputScript reads the file and hands its text to
 * ParseInputScript, which fills the InputScript that the runner then owns. After Install, Advance
 * gives the current step to Run once a turn; Run injects input or waits, and next_ moves on only
 * when it returns true. A click step searches the loaded scenes through FindClickable, which tests
 * an object's state, its place on the screen and what a raycast meets there. A failure sets
 * failed_, which ends the script, and Finish gives the verdict after the run.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace app {

namespace {

// Large enough for any real run, small enough that frame arithmetic never overflows.
constexpr long long kMaxFrames = 1000000000LL;
// Upper bound for ParseDecimal, so it limits coordinates and hold times alike. The bound itself is
// accepted: 1000000 passes, 1000000.5 does not.
constexpr double kMaxDecimal = 1000000.0;
// Far more steps than any run could take; a larger file is no script.
constexpr std::size_t kMaxScriptBytes = 16u << 20;

// Splits at runs of spaces and tabs. The words are views into `line`, so its text must outlive
// them; ParseInputScript also relies on this to work out where a word sits in the line.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Trailing blanks leave `start` at the end of the line with nothing after it, so no empty word
    // is added. Callers can therefore take front() of a word without a check.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Digits only: no sign, no exponent, no hex, nothing after.
bool ParseWhole(std::string_view word, long long min, int& out) {
  // The digit check has to come first, because from_chars would accept a leading minus by itself.
  if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  long long v = 0;
  auto [end, err] = std::from_chars(word.data(), word.data() + word.size(), v);
  // A number too long for long long comes back as an error in `err`. `out` is written only after
  // these checks, and kMaxFrames fits an int, so the cast below loses nothing.
  if (err != std::errc() || end != word.data() + word.size() || v < min || v > kMaxFrames) return false;
  out = static_cast<int>(v);
  return true;
}

// Digits with an optional fraction ("12", "12.5"); never negative.
bool ParseDecimal(std::string_view word, double& out) {
  // Splits at the first dot so that each side must have digits: "12." fails on its empty fraction,
  // ".5" on its empty whole part, and "1.2.3" because the fraction "2.3" holds a dot.
  std::size_t dot = word.find('.');
  std::string_view whole = word.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : word.substr(dot + 1);
  auto digits = [](std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(whole) || (dot != std::string_view::npos && !digits(fraction))) return false;
  double v = 0;
  auto [end, err] = std::from_chars(word.data(), word.data() + word.size(), v, std::chars_format::fixed);
  if (err != std::errc() || end != word.data() + word.size() || !(v <= kMaxDecimal)) return false;
  out = v;
  return true;
}

// Refuses paths with an empty name in them: "/A", "A/" and "A//B" fail, "A" and "A/B" pass.
// PathEndsWith compares name by name, so an empty piece would be looked for as an object without a
// name.
bool ValidPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  return path.find("//") == std::string_view::npos;
}

// The length of the well-formed UTF-8 character at the start of `text`
// (no overlong form, surrogate or code point past U+10FFFF); 0 for none.
std::size_t Utf8Length(std::string_view text) {
  // Reading past the end gives 0, which is no valid second or later byte. A character cut off at
  // the end of the text thus fails the range checks without a length check of its own.
  auto at = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  const unsigned lead = at(0);
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 could only start overlong forms, so two-byte leads begin at 0xC2. E0 and F0
  // raise the lower limit of the second byte to shut out overlong forms; ED and F4 lower the upper
  // limit to shut out surrogates and values past U+10FFFF. ED A0 80, for example, fails because A0
  // is above 9F. ASCII also gives 0 here, so Printable handles it before calling.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
  else return 0;
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  return length;
}

// Script text as messages echo it: control codes (C0, DEL and C1) and bytes
// that are no UTF-8 text come out as \xNN, so a binary file given as the
// script cannot move the cursor, recolour or clear the terminal, and the
// message still shows which bytes were there.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Writes the high half of the byte first, then the low half: 0x1B comes out as \x1b.
  auto escape = [&out](unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) escape(c);
      else out += static_cast<char>(c);
      ++i;
      continue;
    }
    const std::size_t length = Utf8Length(text.substr(i));
    // U+0080 to U+009F are well-formed UTF-8, written C2 80 to C2 9F, so Utf8Length accepts them
    // and they need this test. A length of 2 guarantees that text[i + 1] exists.
    const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (length == 0 || c1) {
      // A malformed byte is escaped alone and the scan resumes at the next byte, so a good
      // character right after it is kept. A C1 code has both of its bytes escaped: C2 85 becomes
      // \xc2\x85.
      for (std::size_t k = 0; k < std::max<std::size_t>(length, 1); ++k) escape(static_cast<unsigned char>(text[i + k]));
      i += std::max<std::size_t>(length, 1);
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

std::string Quoted(std::string_view word) { return "\"" + Printable(word) + "\""; }

// The step line as written, for messages.
std::string Describe(const ScriptStep& s) {
  auto num = [](double v) { return engine::Format("{0}", v); };
  switch (s.kind) {
    case ScriptStepKind::Wait: return engine::Format("wait {0}", s.frames);
    case ScriptStepKind::Tap: return "tap " + num(s.point.x) + " " + num(s.point.y);
    case ScriptStepKind::Hold: return "hold " + num(s.point.x) + " " + num(s.point.y) + " " + num(s.seconds);
    case ScriptStepKind::Key: return "key " + std::string(engine::KeyCodeName(s.key));
    // The frame limit is not echoed here; the failure message in Run names it.
    case ScriptStepKind::Click: return "click " + Printable(s.text);
    case ScriptStepKind::Type: return "type " + Printable(s.text);
    case ScriptStepKind::Screenshot: return "screenshot " + Printable(s.text);
  }
  // Reached only when `kind` holds a value outside the enum.
  return {};
}

// A destroy request on an ancestor counts for the object too, so a button inside a panel that is
// about to go is not picked as a target.
bool DestroyPending(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o; o = o->Parent())
    if (o->DestroyRequested()) return true;
  return false;
}

// Whether the object itself would take a press: a button decides alone;
// without one, an enabled graphic that is a raycast target.
bool TakesClicks(const engine::GameObject& object) {
  if (auto* button = object.GetComponent<engine::Button>()) return button->IsInteractable();
  for (engine::Graphic* g : object.GetComponents<engine::Graphic>())
    if (g->IsActiveAndEnabled() && g->RaycastTarget()) return true;
  return false;
}

// The nearest enabled canvas on the object or above it; disabled ones are passed over. It may be a
// nested canvas, so RectCentreOnScreen goes on to its root. Null when there is none.
engine::Canvas* NearestCanvas(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o; o = o->Parent())
    for (engine::Canvas* c : o->GetComponents<engine::Canvas>())
      if (c->Enabled()) return c;
  return nullptr;
}

// Runs the state checks first and the raycast last, since the raycast needs a point that is on the
// screen. `screen` is written only on success. `hits` is a work buffer the caller lends, so one
// vector serves a whole search.
bool CanTakeClick(engine::GameObject& object, engine::Vec2& screen, std::vector<engine::RaycastResult>& hits) {
  if (!object.ActiveInHierarchy() || !object.HasRect() || DestroyPending(object) || !TakesClicks(object)) return false;
  if (!engine::EventSystem::Current()) return false;  // nobody would deliver the tap
  engine::Vec2 at;
  if (!RectCentreOnScreen(object, at)) return false;
  // Only the centre counts: an object whose centre lies outside the screen is refused even if part
  // of it shows.
  if (at.x < 0 || at.y < 0 || at.x > engine::Screen::Width() || at.y > engine::Screen::Height()) return false;
  engine::EventSystem::RaycastAll(at, hits);
  if (hits.empty()) return false;
  engine::GameObject* front = hits.front().gameObject.Get();
  // A hit on a child, such as a label on the button, counts as a hit on the object. Anything else
  // in front, a parent included, means the object is covered at that point.
  if (!front || (front != &object && !front->IsChildOf(&object))) return false;
  screen = at;
  return true;
}

// Searches depth first, an object before its children and children in index order, so the first
// match in hierarchy order wins. An inactive object cuts off its whole subtree. `last` is the
// final name of `path`, worked out once by FindClickable.
engine::GameObject* FindClickableIn(engine::GameObject& object, std::string_view path, std::string_view last,
                                    engine::Vec2& screen, std::vector<engine::RaycastResult>& hits) {
  if (!object.ActiveInHierarchy()) return nullptr;
  // The order of the tests keeps the search cheap: an object with another name is dropped after
  // one comparison, and a raycast is made only for a full path match.
  if (object.Name() == last && PathEndsWith(object, path) && CanTakeClick(object, screen, hits)) return &object;
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    if (engine::GameObject* found = FindClickableIn(*object.Child(i), path, last, screen, hits)) return found;
  return nullptr;
}

}  // namespace

// A new kind needs its word here and in ParseInputScript, plus a case in Describe and in Run.
std::string_view StepName(ScriptStepKind kind) {
  switch (kind) {
    case ScriptStepKind::Wait: return "wait";
    case ScriptStepKind::Tap: return "tap";
    case ScriptStepKind::Hold: return "hold";
    case ScriptStepKind::Key: return "key";
    case ScriptStepKind::Click: return "click";
    case ScriptStepKind::Type: return "type";
    case ScriptStepKind::Screenshot: return "screenshot";
  }
  return {};
}

// Works line by line and stops at the first bad one. Each step is built in a local and added only
// when complete, so `out` never holds half a step. The old steps are cleared first, and `error` is
// left alone on success.
bool ParseInputScript(std::string_view text, std::string_view file, InputScript& out, std::string& error) {
  out.file = std::string(file);
  out.steps.clear();
  int lineNo = 0;
  std::size_t pos = 0;
  // The `<=` lets a last line without a newline through, after which `pos` becomes size + 1 and
  // ends the loop. For "wait 1\n" (7 characters) `pos` goes 0, 7, 8; the turn at 7 sees an empty
  // line and skips it.
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // Drops the carriage return of a CRLF line ending, which would otherwise become part of the
    // last word or of the text of a `type` step.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> words = SplitWords(line);
    // A '#' starts a comment only as the first thing on the line after blanks. In "tap 10 20 # x"
    // it is an extra word and an error.
    if (words.empty() || words[0].front() == '#') continue;

    // Returns false so that a caller can set the message and leave in one statement.
    auto fail = [&](const std::string& what) {
      error = engine::Format("{0}:{1}: {2}", file, lineNo, what);
      return false;
    };
    ScriptStep step;
    step.line = lineNo;
    const std::string_view name = words[0];
    // The usage of the step and its required and optional value counts.
    std::string_view usage;
    std::size_t required = 0, optional = 0;
    if (name == "wait") {
      step.kind = ScriptStepKind::Wait, usage = "wait FRAMES", required = 1;
    } else if (name == "tap") {
      step.kind = ScriptStepKind::Tap, usage = "tap X Y", required = 2;
    } else if (name == "hold") {
      step.kind = ScriptStepKind::Hold, usage = "hold X Y SECONDS", required = 3;
    } else if (name == "key") {
      step.kind = ScriptStepKind::Key, usage = "key NAME", required = 1;
    } else if (name == "click") {
      step.kind = ScriptStepKind::Click, usage = "click PATH [FRAMES]", required = 1, optional = 1;
    } else if (name == "type") {
      // The text is the rest of the line after one blank, kept as written.
      const std::size_t at = static_cast<std::size_t>(name.data() - line.data()) + name.size();
      // For "  type  hi" the name starts at 2 and is 4 long, so the rest begins at 6 as "  hi";
      // dropping one blank leaves " hi", with the second blank as part of the text.
      std::string_view rest = line.substr(at);
      if (!rest.empty()) rest.remove_prefix(1);
      if (rest.empty()) return fail("type is missing a value (type TEXT)");
      step.kind = ScriptStepKind::Type;
      step.text = std::string(rest);
      // Added here, ahead of the count checks below, because the text may hold any number of
      // words.
      out.steps.push_back(std::move(step));
      continue;
    } else if (name == "screenshot") {
      step.kind = ScriptStepKind::Screenshot, usage = "screenshot FILE", required = 1;
    } else {
      return fail("unknown step " + Quoted(name) + " (wait, tap, hold, key, click, type or screenshot)");
    }
    const std::size_t values = words.size() - 1;
    if (values < required) return fail(engine::Format("{0} is missing a value ({1})", name, usage));
    // words[0] is the step's name, so the first word too many sits at required + optional + 1. For
    // "wait 5 6" that is index 2, the "6".
    if (values > required + optional) return fail("extra " + Quoted(words[required + optional + 1]) + " after " + std::string(usage));

    // Shared by tap and hold. It sets the error itself, so the callers just return false.
    auto coordinates = [&]() {
      double x = 0, y = 0;
      if (!ParseDecimal(words[1], x)) return fail(Quoted(words[1]) + " is not a pixel position (X from 0)");
      if (!ParseDecimal(words[2], y)) return fail(Quoted(words[2]) + " is not a pixel position (Y from 0)");
      step.point = engine::Vec2{static_cast<float>(x), static_cast<float>(y)};
      return true;
    };
    // The count checks above guarantee that the words each case reads exist; only the optional one
    // needs a test of `values`.
    switch (step.kind) {
      case ScriptStepKind::Wait:
        // "wait 0" is allowed and is done in the same turn it starts.
        if (!ParseWhole(words[1], 0, step.frames)) return fail(Quoted(words[1]) + " is not a whole number of frames");
        break;
      case ScriptStepKind::Tap:
        if (!coordinates()) return false;
        break;
      case ScriptStepKind::Hold:
        if (!coordinates()) return false;
        if (!ParseDecimal(words[3], step.seconds)) return fail(Quoted(words[3]) + " is not a number of seconds");
        break;
      case ScriptStepKind::Key: {
        auto key = engine::KeyCodeFromName(words[1]);
        // A name that maps to None is refused as well, since there would be no key to press.
        if (!key || *key == engine::KeyCode::None) return fail("unknown key " + Quoted(words[1]));
        step.key = *key;
        break;
      }
      case ScriptStepKind::Click:
        if (!ValidPath(words[1])) return fail(Quoted(words[1]) + " is not an object path (names joined by '/')");
        step.text = std::string(words[1]);
        step.frames = kDefaultClickTimeoutFrames;
        // The minimum is 1 because a click needs the same object on two turns in a row. With 0,
        // Run would give up on the first turn, before any object could settle.
        if (values == 2 && !ParseWhole(words[2], 1, step.frames))
          return fail(Quoted(words[2]) + " is not a whole number of frames from 1");
        break;
      // Type steps were added above and never get here; the case keeps the switch complete.
      case ScriptStepKind::Type:
        break;
      case ScriptStepKind::Screenshot:
        // The file name is a single word, so it cannot contain blanks.
        step.text = std::string(words[1]);
        break;
    }
    out.steps.push_back(std::move(step));
  }
  return true;
}

bool LoadInputScript(const std::string& path, InputScript& out, std::string& error) {
  // A folder opens as a stream that reads nothing, which would run as a
  // script of no steps; an endless device must not be read to the end.
  std::error_code ec;
  // The overload with `ec` does not throw. If the path cannot be examined it returns false, and
  // opening the stream below reports the trouble.
  if (std::filesystem::is_directory(path, ec)) {
    error = "the input script " + path + " is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the input script " + path;
    return false;
  }
  std::string text;
  std::array<char, 65536> chunk;
  // The last read usually comes up short and fails, yet gcount() still tells how many bytes it
  // got, so they are kept. A file of 70000 bytes arrives as 65536 and then 4464; the read after
  // that gets 0 and ends the loop.
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    // Tested after every chunk, so no more than the limit plus one chunk is ever held, even from a
    // source without an end.
    if (text.size() > kMaxScriptBytes) {
      error = engine::Format("the input script {0} is larger than {1} bytes", path, kMaxScriptBytes);
      return false;
    }
  }
  // Reaching the end of the file sets the eof and fail bits but not the bad bit, which stands for
  // a real read error.
  if (in.bad()) {
    error = "cannot read the input script " + path;
    return false;
  }
  return ParseInputScript(text, path, out, error);
}

// ---------------------------------------------------------------- the screen

engine::Vec2 DesignToScreen(engine::Vec2 design) {
  // Overlay coordinates have their origin in the centre with y up. In a design of 1000 by 600, the
  // point (100, 50) becomes overlay (-400, 250).
  const engine::Vec2 size = engine::Screen::DesignSize();
  return engine::Canvas::OverlayToScreen({design.x - size.x * 0.5f, size.y * 0.5f - design.y});
}

// Undoes DesignToScreen term by term: with a design of 1000 by 600, overlay (-400, 250) gives
// (100, 50) again. A change to one of the two must be made in both.
engine::Vec2 ScreenToDesign(engine::Vec2 screen) {
  const engine::Vec2 size = engine::Screen::DesignSize();
  const engine::Vec2 overlay = engine::Canvas::ScreenToOverlay(screen);
  return {overlay.x + size.x * 0.5f, size.y * 0.5f - overlay.y};
}

bool RectCentreOnScreen(const engine::GameObject& object, engine::Vec2& screen) {
  engine::Canvas* canvas = NearestCanvas(object);
  if (!canvas) return false;
  engine::Canvas& root = *canvas->RootCanvas();
  const engine::Rect r = object.LocalRect();
  // The middle of the rect, not the object's origin: a rect with x -50 and width 200 has its
  // centre at local x 50.
  const engine::Vec3 world = engine::CanvasMatrix(object).Apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});

  switch (root.GetRenderMode()) {
    case engine::RenderMode::ScreenSpaceOverlay:
      screen = engine::Canvas::OverlayToScreen({world.x, world.y});
      return true;
    case engine::RenderMode::ScreenSpaceCamera: {
      // Drawn like an overlay relative to its root: undo the root's placement.
      auto* camera = dynamic_cast<engine::Camera*>(root.WorldCamera());
      // Without an active camera, a camera canvas is placed as if it were an overlay.
      if (!camera || !camera->IsActiveAndEnabled()) {
        screen = engine::Canvas::OverlayToScreen({world.x, world.y});
        return true;
      }
      if (camera->TargetTexture()) return false;
      const engine::Vec3 local = engine::CanvasMatrix(root.Owner()).Inverse().Apply(world);
      screen = engine::Canvas::OverlayToScreen({local.x, local.y});
      return true;
    }
    case engine::RenderMode::WorldSpace: {
      // Through the camera that draws it: the last screen camera that has it
      // among its trees, or draws every tree.
      std::vector<engine::Camera*> cameras = engine::Camera::AllCameras();
      for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        engine::Camera* camera = *it;
        // A camera that draws into a texture is passed over rather than ending the search, so a
        // screen camera earlier in the list can still match.
        if (camera->TargetTexture()) continue;
        bool mine = camera->Trees().empty();
        for (const auto& tree : camera->Trees())
          if (tree && (tree.Get() == &root.Owner() || root.Owner().IsChildOf(tree.Get()))) mine = true;
        if (!mine) continue;
        screen = camera->WorldToScreenPoint(world);
        return true;
      }
      return false;
    }
  }
  return false;
}

// Takes names off the end of `path` while climbing the parents. For "A/B" the object must be named
// "B" and its parent "A"; what lies above does not matter. An empty path matches every object,
// which is why FindClickable runs ValidPath first.
bool PathEndsWith(const engine::GameObject& object, std::string_view path) {
  const engine::GameObject* at = &object;
  while (!path.empty()) {
    // The root was passed while names were still left to match.
    if (!at) return false;
    std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (at->Name() != name) return false;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
    at = at->Parent();
  }
  return true;
}

// Also null without a current runtime or for a path ValidPath refuses. `screen` keeps its old
// value when nothing is found. The pointer is only good for now, so the runner remembers it in a
// Ref between frames.
engine::GameObject* FindClickable(std::string_view path, engine::Vec2& screen) {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (!runtime || !ValidPath(path)) return nullptr;
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::vector<engine::RaycastResult> hits;
  for (engine::Scene* scene : runtime->LoadedScenes())
    for (std::size_t i = 0; i < scene->RootCount(); ++i)
      if (engine::GameObject* found = FindClickableIn(*scene->Root(i), path, last, screen, hits)) return found;
  return nullptr;
}

// ---------------------------------------------------------------- the runner

InputScriptRunner::InputScriptRunner(InputScript script, Screenshot screenshot)
    : script_(std::move(script)), screenshot_(std::move(screenshot)) {}

// The hook captures `this`, so it must not outlive the runner. The comparison with the current
// runtime comes before any use of runtime_, which may already be gone.
InputScriptRunner::~InputScriptRunner() {
  if (hook_ && runtime_ && engine::Runtime::Current() == runtime_) runtime_->RemoveFrameHook(hook_);
}

void InputScriptRunner::Install(engine::Runtime& runtime) {
  // Installing again first takes the old hook away, or Advance would run twice a frame. Progress
  // is not reset: the script carries on at next_.
  if (hook_ && runtime_ && engine::Runtime::Current() == runtime_) runtime_->RemoveFrameHook(hook_);
  runtime_ = &runtime;
  hook_ = runtime.AddFrameHook(engine::FramePhase::EndOfFrame, [this] { Advance(); }, kHookOrder);
  engine::Log::Info(engine::Format("Input script {0}: {1} {2}", script_.file, script_.steps.size(),
                                   script_.steps.size() == 1 ? "step" : "steps"));
}

std::string InputScriptRunner::Where(const ScriptStep& step) const {
  return engine::Format("Input script {0}:{1} ({2})", script_.file, step.line, Describe(step));
}

// Only marks and logs. next_ stays at the failed step, and the loop in Advance stops because
// failed_ is set.
void InputScriptRunner::Fail(const ScriptStep& step, std::string_view what) {
  failed_ = true;
  engine::Log::Error(Where(step) + ": " + std::string(what));
}

void InputScriptRunner::Advance() {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (Ended() || !runtime) return;
  // Read once, so all steps handled in this turn share one frame number. A "wait 3" that starts at
  // frame 10 is done at 13, and a tap after it is injected in that same turn and done at 14.
  frame_ = runtime->FrameCount();
  while (!failed_ && next_ < script_.steps.size()) {
    if (!Run(script_.steps[next_])) break;
    // Makes Run set up afresh for the next step. When Run returns false this is skipped, so the
    // same step continues next turn with its progress kept.
    started_ = false;
    ++next_;
  }
  if (!Ended()) return;
  if (!failed_)
    engine::Log::Info(engine::Format("Input script {0}: done at frame {1}", script_.file, frame_));
  if (hook_ && runtime_ == runtime) runtime->RemoveFrameHook(hook_);
  // Tells the destructor and Install that there is no hook left to remove.
  hook_ = 0;
}

// Returns false both while waiting and after a failure; Advance tells the two apart by failed_.
// The first call for a step resets the progress fields, so nothing carries over from the step
// before.
bool InputScriptRunner::Run(const ScriptStep& step) {
  if (!started_) {
    started_ = true;
    injected_ = false;
    startFrame_ = frame_;
    doneAt_ = 0;
    pressTime_ = -1;
    candidate_ = nullptr;
    engine::Log::Debug(engine::Format("{0}: starts at frame {1}", Where(step), frame_));
  }
  engine::Runtime& runtime = *engine::Runtime::Current();
  switch (step.kind) {
    case ScriptStepKind::Wait:
      return frame_ >= startFrame_ + static_cast<std::uint64_t>(step.frames);

    case ScriptStepKind::Tap:
      // injected_ keeps the later turns of the same step from sending the input again.
      if (!injected_) {
        engine::Input::InjectTap(DesignToScreen(step.point));
        injected_ = true;
        doneAt_ = frame_ + 1;  // move, press and release all arrive in the next frame
      }
      return frame_ >= doneAt_;

    case ScriptStepKind::Key:
      if (!injected_) {
        engine::Input::InjectKeyPress(step.key);
        injected_ = true;
        doneAt_ = frame_ + 2;  // down in the next frame, up in the one after
      }
      return frame_ >= doneAt_;

    case ScriptStepKind::Hold: {
      const engine::Vec2 at = DesignToScreen(step.point);
      if (!injected_) {
        engine::Input::InjectMouseMove(at);
        engine::Input::InjectMouseButton(0, true, at);
        injected_ = true;
        pressFrame_ = frame_ + 1;
        return false;
      }
      // doneAt_ is 0 until the release has been sent; frame_ + 1 is above 0, so the two states
      // cannot be confused.
      if (doneAt_) return frame_ >= doneAt_;
      // Matters only if Advance is called again within the frame that sent the press, before the
      // press has arrived.
      if (frame_ < pressFrame_) return false;
      // The clock starts in the frame the press arrives in, not the one it was sent from.
      if (pressTime_ < 0) pressTime_ = runtime.UnscaledTime();
      // The release arrives one frame after it is sent: count that frame's
      // time (guessed as this one's) so a fixed-step hold lasts exactly
      // SECONDS, not a frame more.
      const double held = runtime.UnscaledTime() - pressTime_ + runtime.UnscaledDeltaTime();
      // With frames of 0.1 s and SECONDS 0.5, `held` is 0.1 in the press frame and 0.5 four frames
      // later; the release goes out then and lands 0.5 s after the press. The small tolerance
      // keeps rounding in the summed times from costing one more frame.
      if (held + 1e-6 >= step.seconds) {
        engine::Input::InjectMouseButton(0, false, at);
        doneAt_ = frame_ + 1;
      }
      return false;
    }

    case ScriptStepKind::Click: {
      if (injected_) return frame_ >= doneAt_;
      engine::Vec2 at;
      // Searched anew every turn, so the tap goes to where the object is now, even if it moved
      // since the last frame.
      engine::GameObject* target = FindClickable(step.text, at);
      const bool settled = target && candidate_.Get() == target && candidateFrame_ + 1 == frame_;
      // Stored even when null or different, so a frame without the object starts the count of two
      // over.
      candidate_ = target;
      candidateFrame_ = frame_;
      if (settled) {
        engine::Input::InjectTap(at);
        injected_ = true;
        doneAt_ = frame_ + 1;
        // In design pixels from the top-left, as a `tap` step takes them.
        const engine::Vec2 design = ScreenToDesign(at);
        engine::Log::Debug(engine::Format("{0}: taps {1} at ({2:F1}, {3:F1}) after {4} frames", Where(step),
                                          target->HierarchyPath(), design.x, design.y, frame_ - startFrame_));
        return false;
      }
      // Checked after the tap above, so an object that settles on the very last frame is still
      // clicked. With the default limit, a click that starts at frame 10 gives up at frame 910.
      if (frame_ - startFrame_ >= static_cast<std::uint64_t>(step.frames))
        Fail(step, engine::Format("no object at \"{0}\" could take a click within {1} frames", Printable(step.text),
                                  step.frames));
      return false;
    }

    case ScriptStepKind::Type:
      if (!injected_) {
        engine::Input::InjectText(step.text);
        injected_ = true;
        doneAt_ = frame_ + 1;  // the text arrives in the next frame
      }
      return frame_ >= doneAt_;

    case ScriptStepKind::Screenshot:
      // An empty callback counts as a failure, as calling it would throw. The picture is taken
      // within this turn, so the next step can start in the same frame.
      if (!screenshot_ || !screenshot_(step.text)) {
        Fail(step, "the screenshot could not be written to " + Printable(step.text));
        return false;
      }
      return true;
  }
  return true;
}

// Call it after the last frame. A failed step was already logged by Fail, so only an unfinished
// one is logged here. A script without steps gives true.
bool InputScriptRunner::Finish() {
  if (failed_) return false;
  if (next_ < script_.steps.size()) {
    engine::Log::Error(Where(script_.steps[next_]) + ": the run ended before this step was done");
    return false;
  }
  return true;
}

}  // namespace app
