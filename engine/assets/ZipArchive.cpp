/*
 * Wraps libzip for reading archives and writing them in memory, with archive bytes or a file seen
 * by libzip as a source. Both ways of opening meet in OpenSource, which copies the directory into
 * a list whose positions match libzip's entry numbers, so one index serves both. Reading runs
 * Check on the claimed sizes first, then decompresses through libzip. Stored entries can skip
 * libzip: their headers are parsed here to find the data, which is then viewed or mapped in place.
 * File sources share one lock and one list of open descriptors, since opening one may close
 * another.
 */
#include "engine/assets/ZipArchive.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"

namespace engine {
namespace {

// Nothing in a bundle comes near this; a bigger size is a damaged header.
constexpr std::uint64_t kMaxEntrySize = 512ull << 20;
// Deflate cannot expand data more than about 1032 times.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
// Entries carry a fixed time so the same content packs to the same bytes.
constexpr time_t kFixedEntryTime = 946684800;  // 2000-01-01

zip_t* Zip(void* p) { return static_cast<zip_t*>(p); }

// Consumes the error: the text is copied before zip_error_fini, which may free the string that
// zip_error_strerror returned. Call it once per error, and do not call zip_error_fini again after
// it.
std::string ErrorText(zip_error_t* e) {
  std::string text = zip_error_strerror(e);
  zip_error_fini(e);
  return text;
}

// An archive with no entries: only the end-of-central-directory record.
std::vector<std::uint8_t> EmptyArchive() {
  // After the signature everything stays zero: entry counts, directory size and offset, and
  // comment length.
  std::vector<std::uint8_t> out(22, 0);
  out[0] = 'P';
  out[1] = 'K';
  out[2] = 5;
  out[3] = 6;
  return out;
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::Open(std::span<const std::uint8_t> bytes, std::string* error) {
  // The end-of-central-directory record alone takes 22 bytes.
  if (bytes.size() < 22) {
    if (error) *error = Format("{0} bytes are too few for a zip archive", bytes.size());
    return nullptr;
  }
  zip_error_t err;
  zip_error_init(&err);
  // The last 0 tells libzip not to free the buffer. It reads from the caller's memory for as long
  // as the archive is open.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!src) {
    if (error) *error = ErrorText(&err);
    return nullptr;
  }
  zip_error_fini(&err);
  auto archive = OpenSource(src, bytes.size(), error);
  // Kept next to libzip's own source so that ReadRaw and ShareStored can reach the bytes directly.
  if (archive) archive->bytes_ = bytes;
  return archive;
}

namespace {

// An archive file read in place. Its descriptor is open only while it is
// among the most recently read files: a game may hold hundreds of bundles
// open, more than a process may have files open, so the least recently read
// file is closed when another must open, and opened again when it is next
// read. A file opened again must still be the one the archive was opened
// on (same device, inode and size); one replaced or cut since reads as a
// failed read, so the entry asked for is damaged and nothing else.
class FileSource {
 public:
  // Counted over all sources together, not per archive.
  static constexpr std::size_t kMostOpen = 32;

  FileSource(std::string path, const struct stat& st) : path_(std::move(path)), st_(st) {
    zip_error_init(&error_);
  }
  ~FileSource() {
    std::lock_guard<std::mutex> lock(Mutex());
    CloseLocked();
    zip_error_fini(&error_);
  }
  std::uint64_t Size() const { return static_cast<std::uint64_t>(st_.st_size); }

  // Reads `n` bytes at `offset`, apart from libzip's own reading.
  bool ReadAt(std::uint64_t offset, void* data, std::uint64_t n) {
    // Subtracting after the offset is known to be in range avoids the wraparound that `offset + n`
    // could have.
    if (offset > Size() || n > Size() - offset) return false;
    std::lock_guard<std::mutex> lock(Mutex());
    const int fd = DescriptorLocked();
    if (fd < 0) return false;
    auto* out = static_cast<std::uint8_t*>(data);
    for (std::uint64_t done = 0; done < n;) {
      // pread takes its own offset, so pos_, which belongs to libzip's reading, is left alone. It
      // may return fewer bytes than asked, hence the loop; 0 means the file ends earlier than its
      // recorded size.
      const ssize_t got = ::pread(fd, out + done, static_cast<std::size_t>(n - done), static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      done += static_cast<std::uint64_t>(got);
    }
    return true;
  }

  // Maps `n` bytes at `offset` read-only; the mapping lasts while the
  // returned owner does (the descriptor may close before then). Null when
  // the file cannot be mapped.
  std::shared_ptr<const void> Map(std::uint64_t offset, std::uint64_t n, const std::uint8_t** at) {
    if (n == 0 || offset > Size() || n > Size() - offset) return nullptr;
    std::lock_guard<std::mutex> lock(Mutex());
    const int fd = DescriptorLocked();
    if (fd < 0) return nullptr;
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    // mmap accepts only page-aligned offsets, so the mapping starts at the page holding `offset`.
    // With 4096-byte pages, offset 10000 and n 500, start is 8192, length is 1808 + 500 = 2308,
    // and the data begins 1808 bytes into the mapping.
    const std::uint64_t start = offset / page * page;
    const auto length = static_cast<std::size_t>(offset - start + n);
    void* m = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(start));
    if (m == MAP_FAILED) return nullptr;
    *at = static_cast<const std::uint8_t*>(m) + (offset - start);
    // The owner holds the mapping's aligned start, not the address put in `at`, because munmap
    // needs the same start and length that were mapped.
    return std::shared_ptr<const void>(m, [length](const void* p) { ::munmap(const_cast<void*>(p), length); });
  }

  // The C entry point for libzip, which hands back as `self` the pointer given to
  // zip_source_function_create.
  static zip_int64_t Callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    return static_cast<FileSource*>(self)->Command(data, len, cmd);
  }

 private:
  // One mutex for all sources: making room in DescriptorLocked changes the fd_ of some other
  // source, so a lock per object would not cover it.
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static std::list<FileSource*>& OpenFiles() {  // most recently read first
    static std::list<FileSource*> open;
    return open;
  }

  // Keeps the error for libzip to fetch with ZIP_SOURCE_ERROR; -1 only says that the command
  // failed.
  zip_int64_t Fail(int zipError, int systemError) {
    zip_error_set(&error_, zipError, systemError);
    return -1;
  }

  // Needs the mutex held. where_ is valid only while fd_ is open, so both end together and a
  // second call does nothing.
  void CloseLocked() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    OpenFiles().erase(where_);
  }

  // The descriptor, opened (and moved to the front of the open files) as needed.
  int DescriptorLocked() {
    // A list, because splice moves this source to the front without invalidating any where_. When
    // a descriptor is needed, room is made before opening, and this source is not in the list yet,
    // so it cannot be the one closed.
    auto& open = OpenFiles();
    if (fd_ >= 0) {
      open.splice(open.begin(), open, where_);
      return fd_;
    }
    while (open.size() >= kMostOpen) open.back()->CloseLocked();
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_dev != st_.st_dev || now.st_ino != st_.st_ino || now.st_size != st_.st_size) {
      ::close(fd);
      // Set after close, which may change errno itself; Read passes this value on to libzip.
      errno = ESTALE;
      return -1;
    }
    fd_ = fd;
    open.push_front(this);
    where_ = open.begin();
    return fd_;
  }

  // Reads from pos_ and gives a short count only at the end: with Size() 100, pos_ 90 and len 50
  // it returns 10, and the next call returns 0. pos_ moves only when the whole read succeeded, so
  // a failed one leaves the position as it was.
  zip_int64_t Read(void* data, zip_uint64_t len) {
    std::lock_guard<std::mutex> lock(Mutex());
    const int fd = DescriptorLocked();
    if (fd < 0) return Fail(ZIP_ER_OPEN, errno);
    std::uint64_t done = 0;
    auto* out = static_cast<std::uint8_t*>(data);
    while (done < len && pos_ + done < Size()) {
      const std::uint64_t want = std::min<std::uint64_t>(len - done, Size() - pos_ - done);
      const ssize_t n = ::pread(fd, out + done, static_cast<std::size_t>(want), static_cast<off_t>(pos_ + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Fail(ZIP_ER_READ, errno);
      if (n == 0) return Fail(ZIP_ER_READ, 0);  // cut short since it was opened
      done += static_cast<std::uint64_t>(n);
    }
    pos_ += done;
    return static_cast<zip_int64_t>(done);
  }

  // Answers libzip's source commands. Open and close do not touch the descriptor: open just
  // rewinds, and the list of open files decides when the descriptor is closed.
  zip_int64_t Command(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    switch (cmd) {
      case ZIP_SOURCE_OPEN:
        pos_ = 0;
        return 0;
      case ZIP_SOURCE_READ:
        return Read(data, len);
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        if (len < sizeof(zip_stat_t)) return Fail(ZIP_ER_INVAL, 0);
        zip_stat_init(st);
        st->size = Size();
        st->mtime = kFixedEntryTime;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_, data, len);
      case ZIP_SOURCE_SEEK: {
        // Works out the target from the seek request and checks it against the size. It records
        // its own error in error_, so Fail is not needed here.
        const zip_int64_t to = zip_source_seek_compute_offset(pos_, Size(), data, len, &error_);
        if (to < 0) return -1;
        pos_ = static_cast<std::uint64_t>(to);
        return 0;
      }
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(pos_);
      case ZIP_SOURCE_FREE:
        // libzip sends this when the last reference to the source goes, which makes it the end of
        // the object; nothing may touch a member afterwards.
        delete this;
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        // Seek and tell must be among these, as libzip finds the directory at the archive's end.
        // The -1 ends the argument list.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
      default:
        return Fail(ZIP_ER_OPNOTSUPP, 0);
    }
  }

  std::string path_;
  struct stat st_;
  zip_error_t error_;
  std::uint64_t pos_ = 0;
  int fd_ = -1;
  // This source's place in OpenFiles(), meaningful only while fd_ is not -1.
  std::list<FileSource*>::iterator where_;
};

}  // namespace

// The stat taken here becomes the identity that each later open of the path is compared with. No
// descriptor is opened until libzip first reads.
std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (error) *error = std::strerror(errno);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = "not a file";
    return nullptr;
  }
  if (st.st_size < 22) {
    if (error) *error = Format("{0} bytes are too few for a zip archive", static_cast<std::int64_t>(st.st_size));
    return nullptr;
  }
  // A raw pointer because libzip takes it over once the source is created; only if that creation
  // fails is it deleted by hand.
  auto* file = new FileSource(path, st);
  const std::uint64_t size = file->Size();
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_function_create(FileSource::Callback, file, &err);
  if (!src) {
    delete file;
    if (error) *error = ErrorText(&err);
    return nullptr;
  }
  zip_error_fini(&err);
  auto archive = OpenSource(src, size, error);
  // Borrowed, and valid until the archive is discarded. On failure OpenSource has already freed
  // the source, and the FileSource with it, so the pointer must not be used then.
  if (archive) archive->file_ = file;
  return archive;
}

std::unique_ptr<ZipArchive> ZipArchive::OpenSource(void* source, std::uint64_t size, std::string* error) {
  Clock::SettleLocalZone();  // opening converts every entry's time to local time
  auto* src = static_cast<zip_source_t*>(source);
  zip_error_t err;
  zip_error_init(&err);
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
  if (!za) {
    // A failed open leaves the source with the caller, while a successful one hands it to the
    // zip_t. Freeing it here is what lets both callers forget it either way.
    zip_source_free(src);
    if (error) *error = ErrorText(&err);
    return nullptr;
  }
  zip_error_fini(&err);

  std::unique_ptr<ZipArchive> archive(new ZipArchive());
  archive->zip_ = za;
  archive->archiveSize_ = size;
  zip_int64_t count = zip_get_num_entries(za, 0);
  if (count < 0) count = 0;
  archive->entries_.reserve(static_cast<std::size_t>(count));
  // An entry that cannot be described is still added, with an empty name and zero sizes. Skipping
  // it would shift every later index away from libzip's numbering.
  for (zip_int64_t i = 0; i < count; ++i) {
    Entry e;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) == 0) {
      if (st.valid & ZIP_STAT_NAME && st.name) e.name = st.name;
      if (st.valid & ZIP_STAT_SIZE) e.size = st.size;
      if (st.valid & ZIP_STAT_COMP_SIZE) e.compressedSize = st.comp_size;
    }
    // Zip has no separate directory type in its names; a trailing slash is the convention.
    e.directory = !e.name.empty() && e.name.back() == '/';
    archive->entries_.push_back(std::move(e));
  }
  return archive;
}

ZipArchive::~ZipArchive() {
  // Discard closes without writing and frees the source, including a FileSource. Mappings handed
  // out by ShareStored have their own owner and outlive this.
  if (zip_) zip_discard(Zip(zip_));
}

bool ZipArchive::Check(std::size_t index, std::string* error) const {
  auto fail = [&](std::string text) {
    if (error) *error = std::move(text);
    return false;
  };
  if (index >= entries_.size()) return fail("no such entry");
  const Entry& e = entries_[index];
  if (e.size > kMaxEntrySize) return fail(Format("entry claims {0} bytes, more than any asset may have", e.size));
  if (e.compressedSize > archiveSize_) return fail("entry claims more data than the archive holds");

  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(Zip(zip_), index, 0, &st) != 0) return fail("entry cannot be read");
  bool stored = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE;
  // Stored data must have equal sizes; every other method is held to the deflate limit. An entry
  // of 10 compressed bytes may claim at most 10 * 1032 + 64 = 10384 bytes, the 64 being slack for
  // very small entries.
  if (stored ? e.size != e.compressedSize : e.size > e.compressedSize * kMaxDeflateRatio + 64)
    return fail("entry sizes do not fit its compression");
  return true;
}

// On failure dst may already hold part of the entry, so its contents count only when this returns
// true.
bool ZipArchive::Read(std::size_t index, void* dst, std::uint64_t size, std::string* error) const {
  auto fail = [&](std::string text) {
    if (error) *error = std::move(text);
    return false;
  };
  if (!Check(index, error)) return false;
  if (size != entries_[index].size) return fail("size asked differs from the entry's size");

  zip_file_t* zf = zip_fopen_index(Zip(zip_), index, 0);
  if (!zf) return fail(zip_error_strerror(zip_get_error(Zip(zip_))));
  auto* out = static_cast<std::uint8_t*>(dst);
  std::uint64_t done = 0;
  bool ok = true;
  std::string why;
  // zip_fread may deliver less than asked. An empty entry skips this loop but still gets the
  // end-of-stream read below.
  while (done < size) {
    zip_int64_t n = zip_fread(zf, out + done, size - done);
    if (n < 0) {
      why = zip_error_strerror(zip_file_get_error(zf));
      ok = false;
      break;
    }
    if (n == 0) {
      why = Format("entry ends after {0} of {1} bytes", done, size);
      ok = false;
      break;
    }
    done += static_cast<std::uint64_t>(n);
  }
  if (ok) {
    // One more read reaches the end of the stream, where the checksum is checked.
    std::uint8_t extra;
    zip_int64_t n = zip_fread(zf, &extra, 1);
    if (n < 0) {
      why = zip_error_strerror(zip_file_get_error(zf));
      ok = false;
    } else if (n > 0) {
      why = "entry holds more data than its size says";
      ok = false;
    }
  }
  // The error text belongs to zf, which is why it was copied into `why` before this close.
  zip_fclose(zf);
  return ok ? true : fail(why);
}

namespace {

// Reads a little-endian number of up to 4 bytes, highest byte first, at any alignment: 50 4B 05 06
// gives 0x06054b50, the end record's signature.
std::uint32_t Le(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

constexpr std::uint32_t kEndOfDirectory = 0x06054b50, kDirectoryEntry = 0x02014b50, kLocalHeader = 0x04034b50;
constexpr std::size_t kEndSize = 22, kDirectoryEntrySize = 46, kLocalHeaderSize = 30;

}  // namespace

// Reads archive bytes without going through libzip, so its current position in the source is not
// disturbed.
bool ZipArchive::ReadRaw(std::uint64_t offset, void* dst, std::uint64_t n) const {
  if (file_) return static_cast<FileSource*>(file_)->ReadAt(offset, dst, n);
  if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
  std::memcpy(dst, bytes_.data() + offset, static_cast<std::size_t>(n));
  return true;
}

// Walks from the end record to the directory entry to the local header, checking each range before
// reading it. Any disagreement gives no offset, and the caller can still use Read.
std::optional<std::uint64_t> ZipArchive::StoredOffset(std::size_t index) const {
  if (index >= entries_.size()) return std::nullopt;
  const Entry& e = entries_[index];
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(Zip(zip_), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_COMP_METHOD) ||
      st.comp_method != ZIP_CM_STORE || e.size != e.compressedSize)
    return std::nullopt;
  // libzip keeps where an entry starts to itself, so the headers are read
  // here: the end record (after at most a 64 KiB comment), the directory
  // entry of the same index (libzip numbers entries in directory order),
  // then the entry's local header, whose name and extra field come before
  // the data. Archives past 4 GB (zip64) are not looked into.
  const std::uint64_t tail = std::min<std::uint64_t>(archiveSize_, kEndSize + 0xFFFF);
  // Covers the end record plus the longest comment its 16-bit length allows, or the whole archive
  // when that is smaller.
  std::vector<std::uint8_t> end(static_cast<std::size_t>(tail));
  if (tail < kEndSize || !ReadRaw(archiveSize_ - tail, end.data(), tail)) return std::nullopt;
  // One past the last place the record can start, because the loop steps back before it looks.
  // With exactly 22 bytes, `at` goes from 1 to 0 and stops; the check after the loop then decides
  // whether a signature was really found.
  std::size_t at = end.size() - kEndSize + 1;
  do --at;
  while (at > 0 && Le(&end[at], 4) != kEndOfDirectory);
  if (Le(&end[at], 4) != kEndOfDirectory || Le(&end[at + 10], 2) != entries_.size()) return std::nullopt;
  const std::uint64_t dirSize = Le(&end[at + 12], 4), dirOffset = Le(&end[at + 16], 4);
  // Done before `dir` is allocated, so a false directory size cannot ask for more memory than the
  // archive's own length.
  if (dirOffset > archiveSize_ || dirSize > archiveSize_ - dirOffset) return std::nullopt;
  std::vector<std::uint8_t> dir(static_cast<std::size_t>(dirSize));
  if (!ReadRaw(dirOffset, dir.data(), dirSize)) return std::nullopt;
  std::size_t pos = 0;
  for (std::size_t i = 0;; ++i) {
    // pos never passes dir.size(), since each step forward was checked against what remains, so
    // this subtraction cannot wrap.
    if (dir.size() - pos < kDirectoryEntrySize || Le(&dir[pos], 4) != kDirectoryEntry) return std::nullopt;
    const std::size_t nameLength = Le(&dir[pos + 28], 2);
    // Name, extra field and comment follow the fixed part, each with its own length.
    const std::size_t extras = nameLength + Le(&dir[pos + 30], 2) + Le(&dir[pos + 32], 2);
    if (dir.size() - pos - kDirectoryEntrySize < extras) return std::nullopt;
    // Leaves only after the checks above, so the fixed part and name of the chosen entry are known
    // to lie inside `dir`.
    if (i == index) break;
    pos += kDirectoryEntrySize + extras;
  }
  const std::uint8_t* d = &dir[pos];
  const std::string_view dirName(reinterpret_cast<const char*>(d + kDirectoryEntrySize), Le(d + 28, 2));
  // The raw entry must describe the same data as libzip's entry with this index; otherwise the
  // offset could belong to another entry.
  if (Le(d + 10, 2) != ZIP_CM_STORE || Le(d + 20, 4) != e.compressedSize || Le(d + 24, 4) != e.size ||
      dirName != e.name)
    return std::nullopt;
  const std::uint64_t local = Le(d + 42, 4);
  std::uint8_t header[kLocalHeaderSize];
  if (!ReadRaw(local, header, sizeof header) || Le(header, 4) != kLocalHeader || Le(header + 8, 2) != ZIP_CM_STORE)
    return std::nullopt;
  // Uses the local header's own lengths, as its extra field may differ from the directory's. A
  // header at 1000 with a 9-byte name and no extra field puts the data at 1000 + 30 + 9 = 1039.
  const std::uint64_t data = local + kLocalHeaderSize + Le(header + 26, 2) + Le(header + 28, 2);
  if (data > archiveSize_ || e.size > archiveSize_ - data) return std::nullopt;
  std::string localName(Le(header + 26, 2), '\0');
  if (!ReadRaw(local + kLocalHeaderSize, localName.data(), localName.size()) || localName != e.name)
    return std::nullopt;
  return data;
}

ZipArchive::Shared ZipArchive::ShareStored(std::size_t index) const {
  const std::optional<std::uint64_t> offset = StoredOffset(index);
  // An empty entry also gives an empty result, which callers take as the sign to use Read instead.
  if (!offset || entries_[index].size == 0) return {};
  const std::uint64_t n = entries_[index].size;
  if (!file_) return {bytes_.subspan(static_cast<std::size_t>(*offset), static_cast<std::size_t>(n)), nullptr};
  const std::uint8_t* at = nullptr;
  auto owner = static_cast<FileSource*>(file_)->Map(*offset, n, &at);
  if (!owner) return {};
  return {std::span<const std::uint8_t>(at, static_cast<std::size_t>(n)), std::move(owner)};
}

ZipWriter::ZipWriter() = default;
ZipWriter::~ZipWriter() = default;

// Only queues the entry; compression and any libzip error wait for Finish.
void ZipWriter::Add(std::string name, std::vector<std::uint8_t> data, bool compress) {
  pending_.push_back({std::move(name), std::move(data), compress});
}

void ZipWriter::Add(std::string name, std::string_view text, bool compress) {
  Add(std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()), compress);
}

std::vector<std::uint8_t> ZipWriter::Finish() {
  // libzip removes an archive without entries instead of writing one, so the empty form is made by
  // hand.
  if (pending_.empty()) return EmptyArchive();
  zip_error_t err;
  zip_error_init(&err);
  // An empty buffer source that libzip grows as it writes the archive into it.
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (!src) {
    Log::Error("Zip writer: " + ErrorText(&err));
    return {};
  }
  zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
  if (!za) {
    zip_source_free(src);
    Log::Error("Zip writer: " + ErrorText(&err));
    return {};
  }
  zip_error_fini(&err);
  // zip_close drops the archive's reference to src. The extra one taken here keeps the buffer
  // alive, and is released at the end or in `abandon`.
  zip_source_keep(src);  // read the result back after zip_close

  auto abandon = [&](const std::string& why) {
    Log::Error("Zip writer: " + why);
    zip_discard(za);
    zip_source_free(src);
    return std::vector<std::uint8_t>{};
  };
  for (const Pending& p : pending_) {
    // The data is not copied and is read only during zip_close, so pending_ must stay unchanged
    // until then.
    zip_source_t* s = zip_source_buffer(za, p.data.empty() ? nullptr : p.data.data(), p.data.size(), 0);
    if (!s) return abandon(Format("{0}: {1}", p.name, zip_strerror(za)));
    zip_int64_t idx = zip_file_add(za, p.name.c_str(), s, ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
      // The archive owns s only once the add succeeds.
      zip_source_free(s);
      return abandon(Format("{0}: {1}", p.name, zip_strerror(za)));
    }
    auto u = static_cast<zip_uint64_t>(idx);
    if (zip_set_file_compression(za, u, p.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0 ||
        zip_file_set_mtime(za, u, kFixedEntryTime, 0) != 0)
      return abandon(Format("{0}: {1}", p.name, zip_strerror(za)));
  }
  // Compression and writing happen here. A failed close leaves the archive open, so `abandon` can
  // still discard it.
  if (zip_close(za) != 0) return abandon(zip_strerror(za));

  std::vector<std::uint8_t> out;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(src, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(src) == 0) {
    out.resize(st.size);
    zip_int64_t n = zip_source_read(src, out.data(), out.size());
    zip_source_close(src);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) out.clear();
  }
  zip_source_free(src);
  // A further Finish starts afresh and gives an empty archive unless entries are added again.
  pending_.clear();
  // Empty output can only mean failure, as even an archive without entries has 22 bytes.
  if (out.empty()) Log::Error("Zip writer: the finished archive could not be read back");
  return out;
}

}  // namespace engine
