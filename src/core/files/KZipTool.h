#pragma once
// One text entry of a zip archive on disk (engine::ZipFile). An archive
// that does not exist is made with a marker entry ".Corvex" first. Entry
// names and texts are UTF-8 both ways. Failures reach the caller as
// std::runtime_error, after the archive is closed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/ZipFile.h"

namespace avg {

class KZipTool {
 public:
  static constexpr std::string_view kMarkerName = ".Corvex";
  static constexpr std::string_view kMarkerText = "Corvex archive";

  // Adds or replaces the entry and writes the archive.
  static void SetZipFile(const std::string& zipPath, std::string_view fileName, std::string_view content);
  // The entry's text, or none when the archive has no such entry.
  static std::optional<std::string> GetFileContentFromZip(const std::string& zipPath, std::string_view fileName);
  static std::optional<std::vector<std::uint8_t>> GetFileBytesFromZip(const std::string& zipPath,
                                                                       std::string_view fileName);
  // The archive open, made with its marker entry when missing.
  static std::unique_ptr<engine::ZipFile> CreateReadZipFile(const std::string& filePath);
};

}  // namespace avg
