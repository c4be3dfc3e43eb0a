/*
 * Reads, writes, moves and probes files, reporting failures through return values and mostly the
 * log. Whole-file writes go to a temporary file beside the target, are fsynced and then renamed
 * over it, so a reader finds the old or the new contents. WriteTemporary and CommitTemporary are
 * the two halves, joined by WriteBytes and WriteText. WriteSynced and RenameSynced are the steps
 * beneath them; they log nothing and hand back errno, which DurableWriter relies on. AppendWriter
 * instead keeps one stream open and flushes after each piece.
 */
#include "engine/platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

// Reads the whole file behind `path` into `out` (a byte vector or a string).
template <typename Buffer>
bool ReadWhole(const std::string& path, Buffer& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Log::Warning(Format("File read {0}: {1}", path, ErrnoText(errno)));
    return false;
  }
  struct stat st {};
  // open succeeds read-only on a folder, so that case is caught here. `st` starts zeroed, so a
  // failed fstat does not look like a folder and reports errno.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    Log::Warning(Format("File read {0}: {1}", path, S_ISDIR(st.st_mode) ? "is a folder" : ErrnoText(errno)));
    ::close(fd);
    return false;
  }
  // Sized from fstat, but grown as needed: some files (pipes, /proc) report 0.
  std::size_t size = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  out.resize(size > 0 ? size : 4096);
  std::size_t used = 0;
  for (;;) {
    // A full buffer would make read return 0, which looks like the end of the file.
    if (used == out.size()) out.resize(out.size() * 2);
    ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      Log::Warning(Format("File read {0}: {1}", path, ErrnoText(errno)));
      ::close(fd);
      out.clear();
      return false;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
    if (used == size) {
      // The expected end; one more read confirms the file has not grown.
      char probe;
      ssize_t m;
      do m = ::read(fd, &probe, 1);
      while (m < 0 && errno == EINTR);
      if (m <= 0) break;
      // A 10-byte buffer grows to 21, the probed byte goes to index 10, and the main loop reads
      // on.
      out.resize(out.size() * 2 + 1);
      out[used++] = static_cast<typename Buffer::value_type>(probe);
    }
  }
  ::close(fd);
  out.resize(used);
  return true;
}

// write may take only part of the data, so this continues from where it stopped. On failure errno
// is left for the caller, and zero bytes succeed without a write.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes a rename in `folder` durable.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void DropBom(std::string& text) {
  // The casts matter where char is signed: there the byte 0xEF would be negative and would not
  // equal 0xEF.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    text.erase(0, 3);
}

}  // namespace

bool File::Exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool File::DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::int64_t> File::ModifiedTime(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(st.st_mtime);
}

bool File::CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The second look decides, not `ec`, so a folder another process made meanwhile counts as
  // success.
  if (DirectoryExists(path)) return true;
  Log::Error(Format("Create folder {0}: {1}", path, ec ? ec.message() : std::string("not a folder")));
  return false;
}

std::optional<std::vector<std::uint8_t>> File::ReadBytes(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWhole(path, bytes)) return std::nullopt;
  return bytes;
}

std::optional<std::string> File::ReadText(const std::string& path) {
  std::string text;
  if (!ReadWhole(path, text)) return std::nullopt;
  DropBom(text);
  return text;
}

// Takes both "\n" and "\r\n". A final line end adds no empty line: "a\r\n\nb\n" gives "a", "" and
// "b"; empty text gives no lines.
std::vector<std::string> File::SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::size_t stop = end == std::string_view::npos ? text.size() : end;
    std::size_t len = stop - start;
    if (len > 0 && text[start + len - 1] == '\r') --len;
    lines.emplace_back(text.substr(start, len));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::optional<std::vector<std::string>> File::ReadLines(const std::string& path) {
  auto text = ReadText(path);
  if (!text) return std::nullopt;
  return SplitLines(*text);
}

namespace {

// Writes, fsyncs and closes an open descriptor; the errno of the first failing
// step lands in `error`.
bool WriteSyncClose(int fd, const void* data, std::size_t size, int& error) {
  bool ok = WriteAll(fd, data, size);
  error = ok ? 0 : errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  // close runs whatever happened before, so the descriptor is released; its error counts only if
  // write and fsync succeeded, which keeps the first errno.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  return ok;
}

}  // namespace

// On success the caller owns the temporary file and passes it to CommitTemporary, which renames it
// or, failing that, removes it; failures here have already been logged.
std::optional<std::string> File::WriteTemporary(const std::string& target, const void* data, std::size_t size) {
  if (target.empty() || target.back() == '/') {
    Log::Error(Format("File write: not a file path: \"{0}\"", target));
    return std::nullopt;
  }
  // Same folder as the target, so the rename never crosses file systems; one
  // fixed name per target, so a killed write leaves at most that one file,
  // which the next write of the target replaces and its owner clears at
  // start (DurableWriter::ClearStaleTemporaries).
  std::string temp = target + ".tmp";
  // Made afresh, never truncated: a temporary left behind keeps its old
  // mode (private, say) and the target would take it over with the rename.
  ::unlink(temp.c_str());
  int err = 0;
  if (!WriteSynced(temp, data, size, err)) {
    Log::Error(Format("File write {0}: {1}", target, ErrnoText(err)));
    return std::nullopt;
  }
  return temp;
}

bool File::CommitTemporary(const std::string& temporary, const std::string& target) {
  int err = 0;
  if (!RenameSynced(temporary, target, err)) {
    ::unlink(temporary.c_str());
    Log::Error(Format("File write {0}: rename failed: {1}", target, ErrnoText(err)));
    return false;
  }
  return true;
}

// Writes `path` in place and removes it when writing fails, so it should be given a temporary name
// and not a file whose contents matter. The reason goes to `error`.
bool File::WriteSynced(const std::string& path, const void* data, std::size_t size, int& error) {
  if (path.empty() || path.back() == '/') {
    error = EINVAL;
    return false;
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno;
    return false;
  }
  if (!WriteSyncClose(fd, data, size, error)) {
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

// Replaces `to` in one step, which needs both names on the same file system. The folder is synced
// afterwards to put the new name on the disk.
bool File::RenameSynced(const std::string& from, const std::string& to, int& error) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    error = errno;
    return false;
  }
  SyncFolder(FolderOf(to));
  error = 0;
  return true;
}

bool File::WriteBytes(const std::string& path, std::span<const std::uint8_t> data) {
  auto temp = WriteTemporary(path, data.data(), data.size());
  return temp && CommitTemporary(*temp, path);
}

bool File::WriteText(const std::string& path, std::string_view text) {
  auto temp = WriteTemporary(path, text.data(), text.size());
  return temp && CommitTemporary(*temp, path);
}

// Holds the whole file in memory, and the new file does not take over the source's mode.
bool File::Copy(const std::string& from, const std::string& to) {
  auto bytes = ReadBytes(from);
  return bytes && WriteBytes(to, *bytes);
}

bool File::Delete(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  Log::Error(Format("File delete {0}: {1}", path, ErrnoText(errno)));
  return false;
}

bool File::Move(const std::string& from, const std::string& to) {
  // rename replaces an existing target file and fails across file systems; there is no copy to
  // fall back on.
  if (::rename(from.c_str(), to.c_str()) == 0) {
    SyncFolder(FolderOf(to));
    return true;
  }
  Log::Error(Format("File move {0} -> {1}: {2}", from, to, ErrnoText(errno)));
  return false;
}

bool File::Truncate(const std::string& path, std::uint64_t size) {
  if (::truncate(path.c_str(), static_cast<off_t>(size)) == 0) return true;
  Log::Error(Format("File truncate {0}: {1}", path, ErrnoText(errno)));
  return false;
}

bool File::TestWriteAccess(const std::string& folder) {
  // One fixed name: a probe a killed run left is taken over and removed by
  // the next one.
  const std::string probe = Join(folder, ".write-test");
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Warning(Format("No write access to {0}: {1}", folder, ErrnoText(errno)));
    return false;
  }
  // A byte is written as well, since a full disk can allow the file to be created and still refuse
  // data.
  bool ok = WriteAll(fd, "1", 1);
  // `ok` stands last in these conditions so that close and unlink run even after a failure.
  ok = ::close(fd) == 0 && ok;
  ok = ::unlink(probe.c_str()) == 0 && ok;
  if (!ok) Log::Warning(Format("No write access to {0}: {1}", folder, ErrnoText(errno)));
  return ok;
}

// "a" with "b", "a/" with "b" and "a/" with "/b" give "a/b". A leading slash in `b` does not
// discard `a`.
std::string File::Join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  std::string out(a);
  bool aSlash = out.back() == '/';
  bool bSlash = b.front() == '/';
  if (aSlash && bSlash) b.remove_prefix(1);
  else if (!aSlash && !bSlash) out += '/';
  out += b;
  return out;
}

AppendWriter& AppendWriter::operator=(AppendWriter&& other) noexcept {
  if (this != &other) {
    // Closes its own stream before taking the other, whose pointer is then cleared so that one
    // object alone closes it.
    Close();
    file_ = other.file_;
    path_ = std::move(other.path_);
    other.file_ = nullptr;
  }
  return *this;
}

bool AppendWriter::Open(const std::string& path) {
  Close();
  path_ = path;
  file_ = std::fopen(path.c_str(), "ab");
  if (!file_) Log::Error(Format("Open for append {0}: {1}", path, ErrnoText(errno)));
  return file_ != nullptr;
}

bool AppendWriter::Write(std::string_view text) {
  if (!file_) {
    Log::Error(Format("Append to {0}: not open", path_));
    return false;
  }
  // Flushes on each call, so the text reaches the kernel and outlives a crash of the process;
  // there is no fsync here.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    Log::Error(Format("Append to {0}: {1}", path_, ErrnoText(errno)));
    return false;
  }
  return true;
}

void AppendWriter::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace engine
