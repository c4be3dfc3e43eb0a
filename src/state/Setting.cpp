/*
 * Stores named integer switches and values in the preference store, keeps the read line numbers of
 * script locations as runs in memory, and drives the play mode of the older story driver. A
 * preference setter writes the store first and then runs the callbacks registered under that name.
 * Read marks collect in one table that is filled from the store at Init or on first use of a
 * location, and they reach the store through SaveReadedData. That table, the callbacks and the
 * mode state are function-local statics shared by the static methods, so a Reset must be followed
 * by Init before the next save, or the stored key list is replaced by a shorter one. Work on
 * windows, marks and clicks goes out through hooks, and an unset hook is skipped.
 */
#include "src/state/Setting.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/Log.h"
#include "src/core/NumberText.h"

namespace avg {
namespace {

// Both texts are part of the stored format: with a changed one, read state saved earlier is no
// longer found.
constexpr std::string_view kReadedKeys = "readed_keys";
constexpr std::string_view kReadedSuffix = "_readed";

// Calls `fn` for every non-empty part between single spaces.
template <typename Fn>
void ForEachSpacePart(std::string_view text, Fn&& fn) {
  // For "a  b " the parts run 0..1 ("a"), 2..2 (empty, passed over) and 3..4 ("b"); start is then
  // 5, the size, and the loop ends.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) fn(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string Joined(std::string_view a, std::string_view b) {
  std::string s;
  s.reserve(a.size() + b.size());
  s.append(a).append(b);
  return s;
}

// The is_transparent mark, together with std::equal_to<>, lets the index be searched with a
// string_view without building a std::string first.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The read state in memory, in the order its keys were added (the order
// "readed_keys" is written in).
class ReadedTable {
 public:
  // The pointer goes into a vector: adding another location may move the entries, and Clear ends
  // them, so it must not be kept across either.
  Setting::ReadedSet* Find(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  Setting::ReadedSet& Put(std::string_view key, Setting::ReadedSet set) {
    if (auto* found = Find(key)) return *found = std::move(set);
    // The size before the append is the position the new entry gets, so this must come before
    // emplace_back.
    index_.emplace(std::string(key), entries_.size());
    entries_.emplace_back(std::string(key), std::move(set));
    return entries_.back().second;
  }
  // A location without stored runs is added too, as an empty set, so even a mere question through
  // IsReaded puts its key into the list saved later.
  Setting::ReadedSet& GetOrLoad(std::string_view key) {
    if (auto* found = Find(key)) return *found;
    return Put(key, Setting::LoadReadedDict(key));
  }
  // The index holds positions in entries_, so the two are emptied together.
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  const std::vector<std::pair<std::string, Setting::ReadedSet>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, Setting::ReadedSet>> entries_;
  std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> index_;
};

ReadedTable& Readed() {
  static ReadedTable table;
  return table;
}

using CallbackTable = std::map<std::string, std::vector<SettingChangeFn>, std::less<>>;
CallbackTable& Callbacks() {
  static CallbackTable table;
  return table;
}

// Only "wordSpeed" has a default, and it is a value: the text speed starts
// at the middle of its scale instead of the top.
int DefaultValue(std::string_view name) { return name == "wordSpeed" ? 50 : 100; }
// No switch has a default of its own.
int DefaultEnable(std::string_view) { return 1; }

// Reset puts back just playMode; the hooks stay set from one main scene to the next.
struct ModeState {
  std::int32_t playMode = 0;
  std::function<void(std::string_view, bool)> markHook;
  std::function<void()> clickHook;
  std::function<void()> stopClicksHook;
  Setting::ScreenHooks screen;
};
ModeState& Modes() {
  static ModeState state;
  return state;
}

// Does nothing without a running runtime, and leaves the scale untouched when it already has the
// wanted value.
void SetTimeScale(float scale) {
  if (engine::Runtime* runtime = engine::Runtime::Current(); runtime && runtime->TimeScale() != scale)
    runtime->SetTimeScale(scale);
}

void SimulateClick() {
  if (Modes().clickHook) Modes().clickHook();
}

// The settings whose "_value" and "_enable" keys the older stage owns.
constexpr std::string_view kKnownSettings[] = {"wordSpeed",   "autoModeSpeed", "DlgAlpha",     "dlgAlpha",
                                               "bgSnd",       "fastMode",      "roleFace",     "forceFastRid",
                                               "readedFastRid", "autoModeRid", "installDataUse"};

}  // namespace

// --- ReadedSet ---------------------------------------------------------------

bool Setting::ReadedSet::Contains(std::int32_t id) const {
  // The first run that starts after id; the one before it is the only candidate.
  auto it = std::upper_bound(runs_.begin(), runs_.end(), id, [](std::int32_t v, const Run& r) { return v < r.first; });
  // With runs 1:3 7:7 9:10, id 8 finds 9:10 as the next run and 7:7 before it, whose last is below
  // 8, so the answer is false; id 2 lands on 1:3 and is held.
  return it != runs_.begin() && std::prev(it)->last >= id;
}

bool Setting::ReadedSet::Add(std::int32_t id) { return AddRun(id, id); }

// Works from the one run before and the one after the new numbers, which is enough because runs
// are sorted and apart. Adding 4..6 to 1:3 7:7 touches both neighbours (3+1 = 4, 6+1 = 7) and
// leaves the single run 1:7; adding 5..5 instead touches neither and is inserted between them.
bool Setting::ReadedSet::AddRun(std::int32_t first, std::int32_t last) {
  if (first > last) return false;
  auto next = std::upper_bound(runs_.begin(), runs_.end(), first, [](std::int32_t v, const Run& r) { return v < r.first; });
  const bool hasPrev = next != runs_.begin();
  // The run before starts at or below first, so it overlaps exactly when it reaches first. Both
  // overlap tests come before any change, which keeps a refused call without effect.
  if (hasPrev && std::prev(next)->last >= first) return false;
  if (next != runs_.end() && next->first <= last) return false;
  // Widened so the neighbours of INT32_MIN and INT32_MAX do not wrap.
  const bool joinPrev = hasPrev && static_cast<std::int64_t>(std::prev(next)->last) + 1 == first;
  const bool joinNext = next != runs_.end() && static_cast<std::int64_t>(last) + 1 == next->first;
  if (joinPrev && joinNext) {
    // The end of the later run is copied before the erase, which invalidates next.
    std::prev(next)->last = next->last;
    runs_.erase(next);
  } else if (joinPrev) {
    std::prev(next)->last = last;
  } else if (joinNext) {
    next->first = first;
  } else {
    // Inserting in front of next keeps the runs ascending, which the binary searches depend on.
    runs_.insert(next, Run{first, last});
  }
  return true;
}

std::string Setting::ReadedSet::ToText() const {
  std::string text;
  for (const Run& run : runs_) {
    if (!text.empty()) text += ' ';
    text += std::to_string(run.first);
    text += ':';
    text += std::to_string(run.last);
  }
  return text;
}

// --- Start and end of a main scene -------------------------------------------

void Setting::Reset() {
  // Marks made since the last SaveReadedData are lost here, so save first if they are to be kept.
  Readed().Clear();
  Callbacks().clear();
  Modes().playMode = 0;
}

void Setting::Init() {
  const int w = engine::Screen::Width();
  const int h = engine::Screen::Height();
  const int dw = GameSystemDefine::SCREEN_WIDTH();
  const int dh = GameSystemDefine::SCREEN_HEIGHT();
  // The cast comes before the division to keep the fraction; a height of 0 gives a ratio of 0
  // instead of a division by zero.
  const double designRatio = dh != 0 ? static_cast<double>(dw) / dh : 0.0;
  const double screenRatio = h != 0 ? static_cast<double>(w) / h : 0.0;
  Log::Plain::Info(engine::Format("setting init screen w:{0}   h:{1}   br:{2}   r:{3}", w, h, designRatio, screenRatio));
  LoadReadedData();
}

// --- Read state --------------------------------------------------------------

bool Setting::IsReaded(std::string_view key, std::int32_t id) { return Readed().GetOrLoad(key).Contains(id); }

// Changes memory alone; the mark reaches the store with the next SaveReadedData.
void Setting::SetReaded(std::string_view key, std::int32_t id) {
  if (key.empty()) Log::Error("SetReaded field is null");
  Readed().GetOrLoad(key).Add(id);
}

// Unlike IsReaded this neither loads nor adds the location. The pointer is good until another
// location is added or the table is cleared.
const Setting::ReadedSet* Setting::FindReaded(std::string_view key) { return Readed().Find(key); }

void Setting::LoadReadedData() {
  ReadedTable& table = Readed();
  // Whatever was marked but not saved is dropped, since the table is rebuilt from the store.
  table.Clear();
  const std::string keys = engine::PlayerPrefs::GetString(kReadedKeys, "");
  ForEachSpacePart(keys, [&table](std::string_view key) { table.Put(key, LoadReadedDict(key)); });
}

Setting::ReadedSet Setting::LoadReadedDict(std::string_view key) {
  ReadedSet set;
  const std::string text = engine::PlayerPrefs::GetString(Joined(key, kReadedSuffix), "");
  int damaged = 0;
  std::string firstDamaged;
  std::string_view firstReason;
  ForEachSpacePart(text, [&](std::string_view part) {
    std::string_view reason;
    const std::size_t colon = part.find(':');
    std::int32_t first = 0, last = 0;
    // The tests run in order, and the last one does the adding: a part that passes them all is
    // already in the set when reason is found empty. For "1:3 2:5 7:7" the middle part is refused
    // by AddRun, and the result is 1:3 7:7.
    if (colon == std::string_view::npos || !ParseNumberInto(part.substr(0, colon), first) ||
        !ParseNumberInto(part.substr(colon + 1), last))
      reason = "not two integers joined by ':'";
    else if (first > last)
      reason = "first number above the last";
    else if (!set.AddRun(first, last))
      reason = "overlaps an earlier run";
    if (reason.empty()) return;
    // The first damaged part is kept as the sample for the log, while the count goes on for the
    // rest.
    if (damaged++ == 0) {
      firstDamaged = std::string(part);
      firstReason = reason;
    }
  });
  if (damaged > 0)
    Log::Error("Read state \"{0}\": {1} damaged run(s) skipped, the first \"{2}\" ({3})", key, damaged, firstDamaged,
               firstReason);
  return set;
}

// The key list is written anew from the table, so a location missing from the table drops out of
// the list even if its runs are still stored.
void Setting::SaveReadedData() {
  std::string keys;
  for (const auto& [key, set] : Readed().Entries()) {
    // The key list is split at spaces when read back, so such a key would
    // come back as other keys.
    if (key.find(' ') != std::string::npos) {
      Log::Error("Read state \"{0}\": a key with a space cannot be stored; not saved", key);
      continue;
    }
    keys.append(key).append(" ");
    // A location with an empty set is still listed, but its stored entry is left as it is.
    if (!set.Empty()) engine::PlayerPrefs::SetString(Joined(key, kReadedSuffix), set.ToText());
  }
  engine::PlayerPrefs::SetString(kReadedKeys, keys);
}

// --- Preferences -------------------------------------------------------------

int Setting::GetValue(std::string_view name) {
  return engine::PlayerPrefs::GetInt(Joined(name, "_value"), DefaultValue(name));
}

void Setting::SetValue(std::string_view name, int value) {
  // Stored before the callbacks run, so a callback that calls GetValue sees the new value.
  engine::PlayerPrefs::SetInt(Joined(name, "_value"), value);
  ApplySetting(name);
}

bool Setting::IsEnable(std::string_view name) {
  return engine::PlayerPrefs::GetInt(Joined(name, "_enable"), DefaultEnable(name)) == 1;
}

void Setting::SetEnable(std::string_view name, int enable) {
  engine::PlayerPrefs::SetInt(Joined(name, "_enable"), enable);
  ApplySetting(name);
}

void Setting::ApplySetting(std::string_view key) {
  auto it = Callbacks().find(key);
  if (it == Callbacks().end()) return;
  // A copy: a callback may register or unregister while the list runs.
  const std::vector<SettingChangeFn> fns = it->second;
  // Working from the copy, a callback unregistered during this run is still called once more, so
  // its target must live until the run ends. Empty callbacks can be registered and are passed
  // over.
  for (auto fn = fns.rbegin(); fn != fns.rend(); ++fn)
    if (*fn) (*fn)();
}

void Setting::WhenSettingChanged(std::string_view key, SettingChangeFn fn) {
  auto it = Callbacks().find(key);
  if (it == Callbacks().end()) it = Callbacks().emplace(std::string(key), std::vector<SettingChangeFn>()).first;
  if (std::find(it->second.begin(), it->second.end(), fn) != it->second.end()) return;
  // Added before it runs, so the callback can already unregister itself; fn is this call's own
  // copy and stays valid if the list changes.
  it->second.push_back(fn);
  if (fn) fn();
}

void Setting::UnregistSettingChange(std::string_view key, const SettingChangeFn& fn) {
  auto it = Callbacks().find(key);
  if (it == Callbacks().end()) return;
  auto found = std::find(it->second.begin(), it->second.end(), fn);
  if (found != it->second.end()) it->second.erase(found);
}

// Stored values outside 0 to 100 count as the nearest end. Samples: 0 gives 6, 50 gives 20, 51
// gives 20.8, 99 gives 59.2 and 100 gives 500.
float Setting::GetWordSpeed() {
  // On the whole-number scale first, so 50 and 100 land exactly on the
  // middle and the top.
  const double v = std::clamp(GetValue("wordSpeed"), 0, 100) / 100.0;
  // 28 per unit, not 14: the lower half then ends at 20, where the upper
  // half starts, instead of jumping from 13 to 20 between 50 and 51.
  if (v <= 0.5) return static_cast<float>(6.0 + 28.0 * v);
  if (v < 1.0) return static_cast<float>(20.0 + 80.0 * (v - 0.5));
  return 500.0f;
}

}  // namespace avg

namespace avg {

// --- Play modes --------------------------------------------------------------

std::int32_t Setting::playMode() { return Modes().playMode; }

void Setting::SetModeMarkHook(std::function<void(std::string_view, bool)> hook) { Modes().markHook = std::move(hook); }

void Setting::SetClickHook(std::function<void()> hook) { Modes().clickHook = std::move(hook); }

// In the fast and automatic cases the mode and time scale are set before the click goes out, so
// whatever the click starts already runs under the new mode.
void Setting::ChangeMode(PlayMode mode, bool changeMark) {
  ModeState& modes = Modes();
  switch (mode) {
    case PlayMode::Fast:
      if (IsEnable("fastMode")) {
        Log::Plain::Info("已切换到 已读模式");
        modes.playMode = kAutoBit | kFastBit | kReadedBit;
        SetTimeScale(kReadedFastTimeScale);
      } else {
        Log::Plain::Info("已切换到 强制模式");
        modes.playMode = kAutoBit | kFastBit;
        SetTimeScale(kForcedFastTimeScale);
      }
      SimulateClick();
      break;
    case PlayMode::Auto:
      Log::Plain::Info("已切换到 自动模式");
      SetTimeScale(1.0f);
      modes.playMode = kAutoBit;
      SimulateClick();
      break;
    default:
      Log::Plain::Info("已切换到 普通模式");
      // Called while playMode still holds the old mode; the hook sees that one, not 0.
      if (modes.stopClicksHook) modes.stopClicksHook();
      SetTimeScale(1.0f);
      modes.playMode = 0;
      break;
  }
  if (changeMark) ResetModeMark();
}

// A mode whose switch is off is left running. Ending a mode sets playMode to 0, so the tests after
// it no longer match.
void Setting::TryRidMode() {
  if (playMode() == 0) return;
  if (playMode() == (kAutoBit | kFastBit) && IsEnable("forceFastRid")) {
    Log::Plain::Info("解除 强制模式");
    ChangeMode(PlayMode::Normal, true);
    ResetModeMark();
  }
  // Tests the bit instead of the whole value, so a paused read-skip (5) is ended as well as a
  // running one (7).
  if ((playMode() & kReadedBit) != 0 && IsEnable("readedFastRid")) {
    Log::Plain::Info("解除 已读模式");
    ChangeMode(PlayMode::Normal, true);
    ResetModeMark();
  }
  if (playMode() == kAutoBit && IsEnable("autoModeRid")) {
    Log::Plain::Info("解除 自动模式");
    ChangeMode(PlayMode::Normal, true);
    ResetModeMark();
  }
}

void Setting::CheckReadedAndSetMode(std::string_view key, std::int32_t id) {
  if (IsReaded(key, id)) {
    if (playMode() == (kAutoBit | kReadedBit)) {
      // ChangeMode looks at the "fastMode" switch again, so this resumes read-skip (7) while that
      // switch is on.
      ChangeMode(PlayMode::Fast, true);
      Log::Plain::Info("已切换到 已读模式(快进阅读)");
    }
  } else if (playMode() == (kAutoBit | kFastBit | kReadedBit)) {
    // Used for its side effects: clicks stopped and time scale 1. Passing false leaves the
    // read-skip mark showing during the pause.
    ChangeMode(PlayMode::Normal, false);
    Log::Plain::Info("已切换到 已读模式(正常阅读)");
    // Must follow ChangeMode, which has just set the mode to 0; this makes it 5, the value the
    // next read line looks for.
    Modes().playMode = kAutoBit | kReadedBit;
  }
}

void Setting::ResetModeMark() {
  ShowModeMark("ForceModeMark", false);
  ShowModeMark("ReadedModeMark", false);
  ShowModeMark("AutoModeMark", false);
  // The automatic and forced modes are compared as whole values because the automatic bit is also
  // set in 3, 5 and 7; both 5 and 7 end up with the read-skip mark.
  if (playMode() == kAutoBit)
    ShowModeMark("AutoModeMark", true);
  else if (playMode() == (kAutoBit | kFastBit))
    ShowModeMark("ForceModeMark", true);
  else if (IsReadedMode())
    ShowModeMark("ReadedModeMark", true);
}

void Setting::ShowModeMark(std::string_view name, bool show) {
  if (Modes().markHook) Modes().markHook(name, show);
}

void Setting::SetStopClicksHook(std::function<void()> hook) { Modes().stopClicksHook = std::move(hook); }

void Setting::SetScreenHooks(ScreenHooks hooks) { Modes().screen = std::move(hooks); }

void Setting::EnableScreen(bool enable, float time) {
  const ScreenHooks& h = Modes().screen;
  engine::GameObject* name = h.find ? h.find("NameDialog") : nullptr;
  engine::GameObject* dialog = h.find ? h.find("Dialog") : nullptr;
  // A window that was not found, or an unset tween hook, is passed over.
  const auto scaleX = [&h, time](engine::GameObject* window, float to) {
    if (window && h.scaleX) h.scaleX(window, to, time);
  };
  if (!enable) {
    if (!screenHidden) {
      maskEnabled = h.maskCatches && h.maskCatches();
      // A window counts as on just above 0.99 of full x scale, which allows for rounding; one
      // caught halfway through a tween counts as off and is not brought back.
      nameEnabled = name && name->LossyScale().x > 0.99f;
      dlgEnabled = dialog && dialog->LossyScale().x > 0.99f;
    }
    screenHidden = true;
    if (maskEnabled && h.setMaskCatches) h.setMaskCatches(false);
    if (nameEnabled) scaleX(name, 0);
    if (dlgEnabled) scaleX(dialog, 0);
  } else {
    // The three flags keep their values, so a show without an earlier hide finds them false and
    // moves no window.
    screenHidden = false;
    if (maskEnabled && h.setMaskCatches) h.setMaskCatches(true);
    if (nameEnabled) scaleX(name, 1);
    if (dlgEnabled) scaleX(dialog, 1);
  }
  // The lead character is not among the remembered states: showing sets its y scale to 1 whatever
  // it was before the hide.
  ShowLeadRole(enable);
}

void Setting::ShowLeadRole(bool show) {
  const ScreenHooks& h = Modes().screen;
  engine::GameObject* lead = h.find && !leadRole.empty() ? h.find(leadRole) : nullptr;
  if (!lead) return;
  const engine::Vec3 s = lead->LocalScale();
  // Just y changes, so a mirrored or resized x and z survive hiding and showing.
  lead->SetLocalScale({s.x, show ? 1.0f : 0.0f, s.z});
}

void Setting::ResetPreferences() {
  // Keys are deleted directly and no callbacks run, so listeners are not told; the play mode also
  // stays as it is.
  for (std::string_view name : kKnownSettings) {
    engine::PlayerPrefs::DeleteKey(Joined(name, "_value"));
    engine::PlayerPrefs::DeleteKey(Joined(name, "_enable"));
  }
  // The locations listed in the store and those only in memory so far.
  ForEachSpacePart(engine::PlayerPrefs::GetString(kReadedKeys, ""),
                   [](std::string_view key) { engine::PlayerPrefs::DeleteKey(Joined(key, kReadedSuffix)); });
  for (const auto& entry : Readed().Entries()) engine::PlayerPrefs::DeleteKey(Joined(entry.first, kReadedSuffix));
  // Deleted after the loop above has read it, since the list is what names the stored locations.
  engine::PlayerPrefs::DeleteKey(kReadedKeys);
  Readed().Clear();
  Log::Plain::Info("已恢复默认设置");
}

}  // namespace avg
