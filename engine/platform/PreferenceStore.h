#pragma once
// A persistent key-value store of integers, floats and texts, kept in one
// JSON file (see docs/platform.md). Changes mark the store dirty; Save()
// writes it through an atomic replace ("<file>.tmp", fsynced, renamed over
// the file), so a crash mid-write leaves the last saved file; a temporary
// file a killed run left is removed when the store opens. The owner saves
// when it sees fit (PlayerPrefs: at the end of every frame with changes,
// through SaveIfDue, and at quit); the destructor saves what is left.
//
// A failed save keeps the changes in memory; the first failure is logged,
// and so is the first success after it, never each attempt. SaveIfDue then
// waits a growing interval (0.2 s doubling to 30 s) before the next attempt,
// or tries at once when the values change again. A folder standing where the
// file should be is named once, kept, and nothing is written while it is
// there.
//
// A file that does not parse is logged and the store starts empty. The bad
// file stays untouched until the first save with real changes, which first
// moves it aside to "<file>.corrupt".
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

class PreferenceStore {
 public:
  // Loads `path` when it exists. The folder must exist by the first save.
  explicit PreferenceStore(std::string path);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A key that holds another type reads as absent to a getter of this one.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);  // NaN and infinities are refused (logged)
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  std::size_t Count() const { return values_.size(); }

  // Writes the file when there are unsaved changes; true when the file is
  // current afterwards. Always attempts (when dirty), whatever the retry
  // interval says.
  bool Save();
  // Save, but after a failure only once the retry interval has passed or
  // the values have changed since; true when the file is current.
  bool SaveIfDue();
  bool Dirty() const { return dirty_; }
  // The last save failed (or a folder stands at the path) and none has
  // succeeded since.
  bool Failing() const { return failing_; }
  // Writes attempted so far (each writes and fsyncs a temporary file), for
  // tests and diagnostics.
  std::uint64_t WriteAttempts() const { return attempts_; }
  // The clock of the retry interval (tests); empty: the steady clock.
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  static constexpr std::chrono::milliseconds kFirstRetry{200};
  static constexpr std::chrono::milliseconds kMaxRetry{30000};
  // The file failed to parse at load and has not been replaced yet.
  bool LoadedCorrupt() const { return corrupt_; }
  const std::string& Path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;

  void Load();
  const Value* Lookup(std::string_view key) const;
  void Put(std::string_view key, Value value);
  void Changed();
  std::chrono::steady_clock::time_point Now() const;
  // One attempt: false with the reason in `why` when the file is not written.
  bool Write(std::string& why);
  void Failed(const std::string& why);

  std::string path_;
  Map values_;
  bool dirty_ = false;
  bool corrupt_ = false;
  bool failing_ = false;             // the last attempt failed; the next failure is not logged again
  bool changedSinceFailure_ = false;  // a change since the last failure: worth an attempt at once
  std::chrono::milliseconds retry_ = kFirstRetry;
  std::chrono::steady_clock::time_point nextAttempt_{};
  std::uint64_t attempts_ = 0;
  Clock clock_;
};

}  // namespace engine
