#pragma once
// Named integer preferences with change callbacks, and the per-line read
// state of script locations, both kept in the preference store. The main
// story engine keeps its own settings and read state in the main data file;
// nothing here goes into that file.
//
// Preference keys: "{name}_value" and "{name}_enable" for a setting;
// "readed_keys" lists every read-state key, each followed by one space, and
// "{key}_readed" holds a key's read numbers as runs "first:last" (a single
// number as "n:n"), ascending, joined by single spaces.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace avg {

// A setting's change callback. Two callbacks are the same when they call the
// same method on the same object (or are the same free function), so a
// window that registers again on every show is not called twice.
class SettingChangeFn {
 public:
  SettingChangeFn() = default;
  // A member function without arguments, on `target`.
  template <auto Method, typename T>
  static SettingChangeFn Bind(T* target) {
    static const char tag = 0;  // one per method: its address names the method
    SettingChangeFn fn;
    fn.target_ = target;
    fn.method_ = &tag;
    fn.call_ = [target] { (target->*Method)(); };
    return fn;
  }
  static SettingChangeFn Of(void (*function)()) {
    SettingChangeFn fn;
    fn.method_ = reinterpret_cast<const void*>(function);
    if (function) fn.call_ = function;
    return fn;
  }

  explicit operator bool() const { return static_cast<bool>(call_); }
  void operator()() const { call_(); }
  bool operator==(const SettingChangeFn& other) const {
    return target_ == other.target_ && method_ == other.method_;
  }

 private:
  const void* target_ = nullptr;
  const void* method_ = nullptr;
  std::function<void()> call_;
};

// The argument of Setting::ChangeMode.
enum class PlayMode : std::int32_t { Normal = 0, Auto = 1, Fast = 2 };

class Setting {
 public:
  // The play mode of the older story driver, a bit set: 1 automatic
  // advance, 2 fast, 4 read-skip. The values that occur are 0 (normal),
  // 1 (automatic), 3 (forced fast, time scale 50), 7 (read-skip over read
  // lines, time scale 5) and 5 (read-skip that met an unread line: plays as
  // automatic until the next read line).
  static constexpr std::int32_t kAutoBit = 1;
  static constexpr std::int32_t kFastBit = 2;
  static constexpr std::int32_t kReadedBit = 4;
  static constexpr float kForcedFastTimeScale = 50.0f;
  static constexpr float kReadedFastTimeScale = 5.0f;

  // A script location's read sequence numbers as ascending runs of
  // consecutive numbers, never overlapping or touching, so a location read
  // from 0 to 2^31-1 costs one run.
  class ReadedSet {
   public:
    struct Run {
      std::int32_t first;
      std::int32_t last;
      bool operator==(const Run&) const = default;
    };
    bool Contains(std::int32_t id) const;
    // Adds one number, joining the runs it touches. False when it was there.
    bool Add(std::int32_t id);
    // Adds the numbers first..last, joining runs they touch. Refused (false,
    // nothing changed) when first > last or when any of them is already held.
    bool AddRun(std::int32_t first, std::int32_t last);
    const std::vector<Run>& Runs() const { return runs_; }
    bool Empty() const { return runs_.empty(); }
    // "1:3 7:7 9:10"; empty for an empty set.
    std::string ToText() const;

   private:
    std::vector<Run> runs_;  // ascending, with a gap of at least one number between runs
  };

  // Logs the screen against the design size, then loads the read state.
  static void Init();
  // The memory the main scene used: the read state in memory (the store
  // keeps what was saved; the next Init loads it again) and the change
  // callbacks, whose targets end with the scene.
  static void Reset();

  // Whether the number is read at the location; a location not yet in the
  // table is first loaded from the store.
  static bool IsReaded(std::string_view key, std::int32_t id);
  // Marks the number read at the location (loading the location first, as
  // IsReaded does). An empty key is logged and recorded like any other.
  static void SetReaded(std::string_view key, std::int32_t id);

  // The table becomes every key listed under "readed_keys" with its runs.
  static void LoadReadedData();
  // The location's runs from the store; a damaged run (not two integers
  // joined by ':', first above last, or overlapping an earlier run) is
  // skipped, and a location with any is logged once.
  static ReadedSet LoadReadedDict(std::string_view key);
  // Writes the table back: "readed_keys" and every non-empty location's runs.
  static void SaveReadedData();
  // The table's entry for the location; null when it is not in the table.
  static const ReadedSet* FindReaded(std::string_view key);

  // The value under "{name}_value": when absent the name's default, else 100.
  static int GetValue(std::string_view name);
  // Stores the value, then runs the name's callbacks.
  static void SetValue(std::string_view name, int value);
  // The switch under "{name}_enable", on only when it is exactly 1; when
  // absent the name's default, else on.
  static bool IsEnable(std::string_view name);
  // Stores the switch (1 is on), then runs the name's callbacks.
  static void SetEnable(std::string_view name, int enable);

  // Runs the name's callbacks, the latest registered first.
  static void ApplySetting(std::string_view key);
  // Registers the callback under the name and runs it once at once; one
  // already registered there is neither added again nor run.
  static void WhenSettingChanged(std::string_view key, SettingChangeFn fn);
  // Removes the first equal callback under the name.
  static void UnregistSettingChange(std::string_view key, const SettingChangeFn& fn);

  // ---- play modes of the older driver

  static std::int32_t playMode();
  static bool IsAutoMode() { return (playMode() & kAutoBit) != 0; }
  static bool IsFastMode() { return (playMode() & kFastBit) != 0; }
  static bool IsReadedMode() { return (playMode() & kReadedBit) != 0; }
  // Fast: read-skip (7, time scale 5) while the switch "fastMode" is on,
  // else forced fast (3, time scale 50); Auto: 1; anything else: normal
  // (0, time scale 1, the click mask's own clicks stopped). Fast and Auto
  // also deliver one click when the older dialog is not typing. With
  // `changeMark` the mode marks are refreshed.
  static void ChangeMode(PlayMode mode, bool changeMark);
  // At a choice: ends forced fast, read-skip or automatic mode when its
  // switch ("forceFastRid", "readedFastRid", "autoModeRid") is on.
  static void TryRidMode();
  // Before a command of the older driver runs: a read line resumes a
  // paused read-skip (5 -> 7), an unread one pauses it (7 -> 5).
  static void CheckReadedAndSetMode(std::string_view key, std::int32_t id);
  // Hides the three mode marks and shows the one of the current mode.
  static void ResetModeMark();
  // The mark's alpha 1 or 0 (through the mark hook); a missing mark is skipped.
  static void ShowModeMark(std::string_view name, bool show);

  // What the play modes reach above this folder: the mode marks by name,
  // and one click on the older click mask when the older dialog is not
  // typing. Unset hooks do nothing.
  static void SetModeMarkHook(std::function<void(std::string_view name, bool show)> hook);
  static void SetClickHook(std::function<void()> hook);
  // Stops the older click mask's own (automatic) clicks.
  static void SetStopClicksHook(std::function<void()> hook);

  // Hiding (false) and showing (true) the older windows "NameDialog" and
  // "Dialog" by tweening their x scale to 0 or back to 1 over `time`
  // seconds; hiding stops the click mask "ClickMask" catching clicks and
  // remembers which of the three were on, showing brings back just those.
  // Then ShowLeadRole(enable).
  static void EnableScreen(bool enable, float time);
  // The lead character's object (named by `leadRole`) gets local y scale 1
  // or 0; nothing happens without one.
  static void ShowLeadRole(bool show);
  // What EnableScreen reaches above this folder: objects by their
  // registered name, the click mask's catching state, an x-scale tween.
  struct ScreenHooks {
    std::function<engine::GameObject*(std::string_view name)> find;
    std::function<bool()> maskCatches;
    std::function<void(bool catches)> setMaskCatches;
    std::function<void(engine::GameObject* window, float scaleX, float time)> scaleX;
  };
  static void SetScreenHooks(ScreenHooks hooks);
  // The lead character's display object name; nothing sets it by default.
  static inline std::string leadRole;
  // What EnableScreen found on when it hid the screen. A second hide before
  // the show keeps them: the windows it finds hidden then are still the
  // ones to bring back.
  static inline bool maskEnabled = false, nameEnabled = false, dlgEnabled = false;
  static inline bool screenHidden = false;

  // The older stage's reset of every preference it owns: the "_value" and
  // "_enable" keys of the known settings, "readed_keys" and each read
  // location's "_readed" entry; the store's other keys stay. Empties the
  // read state and logs "已恢复默认设置".
  static void ResetPreferences();

  // Typing speed of script-created texts, in characters per second, from
  // "wordSpeed": 6 + 28v up to the middle (6 to 20, so the curve does not
  // jump there), 20 + 80(v - 0.5) above it (to just below 60), and 500 at
  // the top.
  static float GetWordSpeed();
};

}  // namespace avg
