#pragma once
// The program's folders. Main thread only; set them at start, before use.
//
//   packed data   read-only data the packer made:  <exe dir>/data, or --packed-dir
//   persistent    the player's writable data:      --data-dir, or $XDG_DATA_HOME/<program>,
//                                                   or ~/.local/share/<program>
//   resources     built-in text resources:         <exe dir>/resources, or --resources-dir
//   cache         temporary cache:                 $XDG_CACHE_HOME/<program>, or ~/.cache/<program>
//
// The persistent and cache folders are created the first time they are asked for.
// The folders are the program's choice (options, or a test's own folders):
// they stay when a runtime ends, until set again or Reset.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Paths {
 public:
  static const std::string& ProgramName();
  static void SetProgramName(std::string_view name);
  // The folder that holds the running executable.
  static const std::string& ExecutableFolder();

  static const std::string& PackedDataPath();
  static void SetPackedDataPath(std::string_view path);
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(std::string_view path);
  static const std::string& ResourcesPath();
  static void SetResourcesPath(std::string_view path);
  static const std::string& TemporaryCachePath();
  static void SetTemporaryCachePath(std::string_view path);
  // Forgets every override (tests).
  static void Reset();

  // A built-in text resource by name without extension: the first file of
  // name, name.txt, name.ini, name.bytes in the resource folder.
  static std::optional<std::string> FindResource(std::string_view name);
  // Its text; nullopt (logged at warning level) when it is not there.
  static std::optional<std::string> LoadResourceText(std::string_view name);

  // Opens the engine log file "<program>.log" in the persistent folder.
  static bool OpenLogFile();
};

}  // namespace engine
