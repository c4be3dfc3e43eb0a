#pragma once
// A zip archive on disk, opened for reading and changing entries over
// libzip. Entry names are UTF-8 both ways. Changes reach the disk at Commit
// (or Close), which libzip writes to a temporary file and renames over the
// archive, so a failed commit leaves the old archive whole. Nothing throws:
// failures give false or an empty optional, and Error() says why.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace engine {

class ZipFile {
 public:
  ~ZipFile();
  ZipFile(const ZipFile&) = delete;
  ZipFile& operator=(const ZipFile&) = delete;

  // Opens the archive at `path`; when the file does not exist, creates it
  // with one entry `markerName` holding `markerText`, commits it and opens it.
  // Null (with `error`) when it cannot be opened or made.
  static std::unique_ptr<ZipFile> OpenOrCreate(const std::string& path, std::string_view markerName,
                                                  std::string_view markerText, std::string& error);

  bool Contains(std::string_view name) const;
  // The entry's whole uncompressed content; nullopt when there is no such
  // entry (Error() empty) or it cannot be read (Error() says why).
  std::optional<std::vector<std::uint8_t>> Read(std::string_view name);
  // Adds the entry or replaces its content.
  bool Write(std::string_view name, std::span<const std::uint8_t> bytes);
  // Writes the changes and closes the archive; later calls fail.
  bool Commit();
  // Drops the changes and closes the archive.
  void Discard();

  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }

 private:
  ZipFile(::zip* archive, std::string path) : archive_(archive), path_(std::move(path)) {}
  ::zip* archive_;
  std::string path_;
  std::string error_;
};

}  // namespace engine
