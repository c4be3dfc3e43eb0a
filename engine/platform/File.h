#pragma once
// Synchronous file and folder helpers. Failures are logged and reported by the
// return value; nothing throws.
//
// Every write goes through an atomic replace: the data goes to a temporary
// file in the target's folder ("<target>.tmp", one fixed name per target),
// is flushed to the disk, and is then renamed over the target, so a crash at
// any point leaves either the old file or the new one, never a torn mix.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class File {
 public:
  static bool Exists(const std::string& path);  // a regular file (or a link to one)
  static bool DirectoryExists(const std::string& path);
  // When the file was last written, in seconds since 1970 (UTC); none when
  // there is no such file.
  static std::optional<std::int64_t> ModifiedTime(const std::string& path);
  // Creates the folder and its missing parents; true when it exists afterwards.
  static bool CreateDirectories(const std::string& path);

  // The whole file; nullopt (logged) when it cannot be read.
  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
  // The whole file as text; a leading UTF-8 byte order mark is dropped.
  static std::optional<std::string> ReadText(const std::string& path);
  // Lines split at "\n" with a trailing "\r" removed; a final line without a
  // line feed counts, an empty tail after the last line feed does not.
  static std::optional<std::vector<std::string>> ReadLines(const std::string& path);
  // Splits text the way ReadLines does (for text that is already in memory).
  static std::vector<std::string> SplitLines(std::string_view text);

  // Atomic replace of the whole file (see above). The folder must exist.
  static bool WriteBytes(const std::string& path, std::span<const std::uint8_t> data);
  static bool WriteText(const std::string& path, std::string_view text);

  // The two halves of an atomic write, apart so a test can stop between them
  // the way a crash would. WriteTemporary returns the temporary file's path.
  static std::optional<std::string> WriteTemporary(const std::string& target, const void* data, std::size_t size);
  static bool CommitTemporary(const std::string& temporary, const std::string& target);

  // The same two halves without logging, for writers that retry and log a
  // failure once on their own terms; `error` receives the errno on failure.
  // WriteSynced writes and fsyncs `path` in place (created or truncated) and
  // removes it again when any step fails. RenameSynced renames and fsyncs the
  // target's folder; it leaves `from` in place on failure.
  static bool WriteSynced(const std::string& path, const void* data, std::size_t size, int& error);
  static bool RenameSynced(const std::string& from, const std::string& to, int& error);

  // Copies a file through an atomic write of the target.
  static bool Copy(const std::string& from, const std::string& to);
  // Removes a file; true when it is gone afterwards (also when it never was).
  static bool Delete(const std::string& path);
  // Renames or moves a file within one file system, replacing the target.
  static bool Move(const std::string& from, const std::string& to);
  // Cuts the file to `size` bytes.
  static bool Truncate(const std::string& path, std::uint64_t size);
  // Writes "1" to the file ".write-test" in the folder and removes it again.
  static bool TestWriteAccess(const std::string& folder);

  // "a/b" + "c" -> "a/b/c" (no separator doubled; an empty side gives the other).
  static std::string Join(std::string_view a, std::string_view b);
};

// Appends text to a file, flushing after every write, for logs and lists that
// grow line by line. Not an atomic writer: a crash may cut the last line, so
// readers of such files must accept a partial last line.
class AppendWriter {
 public:
  AppendWriter() = default;
  explicit AppendWriter(const std::string& path) { Open(path); }
  ~AppendWriter() { Close(); }
  AppendWriter(const AppendWriter&) = delete;
  AppendWriter& operator=(const AppendWriter&) = delete;
  AppendWriter(AppendWriter&& other) noexcept : file_(other.file_), path_(std::move(other.path_)) {
    other.file_ = nullptr;
  }
  AppendWriter& operator=(AppendWriter&& other) noexcept;

  // Opens for appending, creating the file when missing.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // Appends and flushes; false (logged) on failure or when closed.
  bool Write(std::string_view text);
  void Close();
  const std::string& Path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

}  // namespace engine
