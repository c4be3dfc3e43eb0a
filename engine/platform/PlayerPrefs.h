#pragma once
// The game's preference store: static calls over one PreferenceStore kept in
// "playerprefs.json" in the persistent folder. It opens on first use (or by
// Open), and Platform saves it at the end of each frame with changes and at
// shutdown; Save() writes at once. The store is the program's: it stays open
// when a runtime ends, until Close (Platform::Shutdown closes it).
#include <string>
#include <string_view>

#include "engine/platform/PreferenceStore.h"

namespace engine {

class PlayerPrefs {
 public:
  static constexpr std::string_view kFileName = "playerprefs.json";

  // Saves and closes any open store, then opens `path` (empty: the default file).
  static void Open(const std::string& path = {});
  // Saves and closes the store; the next call opens it again.
  static void Close();
  static PreferenceStore& Store();

  static int GetInt(std::string_view key, int fallback = 0) { return Store().GetInt(key, fallback); }
  static float GetFloat(std::string_view key, float fallback = 0.0f) { return Store().GetFloat(key, fallback); }
  static std::string GetString(std::string_view key, std::string_view fallback = "") {
    return Store().GetString(key, fallback);
  }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static bool Save() { return Store().Save(); }
  // Saves when open, dirty and due (see PreferenceStore::SaveIfDue); never
  // opens the store.
  static void SaveIfDirty();
};

}  // namespace engine
