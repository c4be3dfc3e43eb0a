#pragma once
// A persistent key-value store of integers, floats and texts, kept in one
// JSON file (see docs/platform.md). Changes mark the store dirty; Save()
// writes it through an atomic replace, so a crash mid-write leaves the last
// saved file. The owner saves when it sees fit (PlayerPrefs: at the end of
// every frame with changes, and at quit); the destructor saves what is left.
//
// A file that does not parse is logged and the store starts empty. The bad
// file stays untouched until the first save with real changes, which first
// moves it aside to "<file>.corrupt".
#include <cstdint>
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
  // current afterwards.
  bool Save();
  bool Dirty() const { return dirty_; }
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

  std::string path_;
  Map values_;
  bool dirty_ = false;
  bool corrupt_ = false;
  bool saveFailed_ = false;  // the last save failed; the next failure is not logged again
};

}  // namespace engine
