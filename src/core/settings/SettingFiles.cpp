/*
 * Reads a setting file through the custom source if one is set, otherwise from the first folder
 * that has it.
 */
#include "src/core/settings/SettingFiles.h"

#include <stdexcept>

#include "engine/platform/File.h"
#include "engine/platform/Paths.h"

namespace avg::AppSettings {
namespace {

SettingFiles::Source& CustomSource() {
  static SettingFiles::Source source;
  return source;
}

}  // namespace

void SettingFiles::SetSource(Source source) { CustomSource() = std::move(source); }

std::string SettingFiles::Read(std::string_view path) {
  if (CustomSource()) return CustomSource()(path);
  // The order lets a file in the persistent folder override the packed one. An existing file that
  // cannot be read throws and does not fall through to the packed copy.
  for (const std::string* folder : {&engine::Paths::PersistentDataPath(), &engine::Paths::PackedDataPath()}) {
    const std::string full = engine::File::Join(*folder, path);
    if (!engine::File::Exists(full)) continue;
    if (std::optional<std::string> text = engine::File::ReadText(full)) return *std::move(text);
    throw std::runtime_error("Cannot read setting file: " + full);
  }
  throw std::runtime_error("No setting file: " + std::string(path));
}

}  // namespace avg::AppSettings
