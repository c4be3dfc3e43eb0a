/*
 * Reads and writes single archive entries, opening the archive anew for each call and keeping no
 * state between calls. Reads and writes share the same OpenOrCreate step, which is given the
 * marker entry's name and text.
 */
#include "src/core/files/KZipTool.h"

#include <stdexcept>

namespace avg {

std::unique_ptr<engine::ZipFile> KZipTool::CreateReadZipFile(const std::string& filePath) {
  std::string error;
  std::unique_ptr<engine::ZipFile> archive = engine::ZipFile::OpenOrCreate(filePath, kMarkerName, kMarkerText, error);
  if (!archive) throw std::runtime_error(error);
  return archive;
}

void KZipTool::SetZipFile(const std::string& zipPath, std::string_view fileName, std::string_view content) {
  std::unique_ptr<engine::ZipFile> archive = CreateReadZipFile(zipPath);
  const std::vector<std::uint8_t> bytes(content.begin(), content.end());
  // Commit runs only when Write succeeded, and the error text is taken while the archive object
  // still exists.
  if (!archive->Write(fileName, bytes) || !archive->Commit()) throw std::runtime_error(archive->Error());
}

std::optional<std::vector<std::uint8_t>> KZipTool::GetFileBytesFromZip(const std::string& zipPath,
                                                                        std::string_view fileName) {
  std::unique_ptr<engine::ZipFile> archive = CreateReadZipFile(zipPath);
  std::optional<std::vector<std::uint8_t>> bytes = archive->Read(fileName);
  // An empty result without error text means the entry is absent and is passed on; with error text
  // it is a failure and throws.
  if (!bytes && !archive->Error().empty()) throw std::runtime_error(archive->Error());
  return bytes;
}

std::optional<std::string> KZipTool::GetFileContentFromZip(const std::string& zipPath, std::string_view fileName) {
  std::optional<std::vector<std::uint8_t>> bytes = GetFileBytesFromZip(zipPath, fileName);
  if (!bytes) return std::nullopt;
  // Bytes are copied unchanged, so an entry of length zero gives an empty string, distinct from
  // the nullopt of an absent one.
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace avg
