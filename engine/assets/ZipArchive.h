#pragma once
// A read-only zip archive over bytes owned by the caller, or over a file
// read entry by entry as they are asked for (libzip stays inside
// ZipArchive.cpp). Every size is checked against the archive before
// anything is allocated or read.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ZipArchive {
 public:
  struct Entry {
    std::string name;
    std::uint64_t size = 0;            // uncompressed
    std::uint64_t compressedSize = 0;
    bool directory = false;
  };

  // The bytes must outlive the archive. Null with `error` set when they are
  // not a readable zip archive.
  static std::unique_ptr<ZipArchive> Open(std::span<const std::uint8_t> bytes, std::string* error);
  // The file stays open for the archive's life; only its directory is held
  // in memory, and each Read reads its entry from the file. Null with
  // `error` set when the file cannot be read or is not a zip archive.
  static std::unique_ptr<ZipArchive> OpenFile(const std::string& path, std::string* error);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }
  // Whether the entry's sizes are believable for this archive (checked
  // before a buffer for it is allocated); false with `error` set if not.
  bool Check(std::size_t index, std::string* error) const;
  // Reads the whole entry into dst (exactly `size` bytes, its uncompressed
  // size); false with `error` set when the entry's data is damaged.
  bool Read(std::size_t index, void* dst, std::uint64_t size, std::string* error) const;

  // Where a stored (uncompressed) entry's bytes lie: their offset from the
  // start of the archive, as the entry's own headers say. None when the
  // entry is compressed, or its headers disagree with the directory or run
  // past the end of the archive.
  std::optional<std::uint64_t> StoredOffset(std::size_t index) const;
  // A stored entry's bytes in memory without reading them into a buffer:
  // for an archive over bytes, a view of them (which the caller keeps, and
  // `owner` is null); for one over a file, the file mapped read-only, kept
  // mapped while `owner` lives. The entry's checksum is not looked at: that
  // would touch every page. Empty `bytes` when the entry is not stored or
  // cannot be mapped (read it then).
  struct Shared {
    std::span<const std::uint8_t> bytes;
    std::shared_ptr<const void> owner;
  };
  Shared ShareStored(std::size_t index) const;

 private:
  ZipArchive() = default;
  // Opens the archive over `src` (taken, also on failure) of `size` bytes.
  static std::unique_ptr<ZipArchive> OpenSource(void* src, std::uint64_t size, std::string* error);
  // Reads `n` bytes at `offset` of the archive itself.
  bool ReadRaw(std::uint64_t offset, void* dst, std::uint64_t n) const;
  void* zip_ = nullptr;
  void* file_ = nullptr;                  // the file source, for an archive over a file (libzip owns it)
  std::span<const std::uint8_t> bytes_;  // for an archive over bytes
  std::uint64_t archiveSize_ = 0;
  std::vector<Entry> entries_;
};

// Writes zip archives in memory (the packer, and tests that need a bundle).
class ZipWriter {
 public:
  ZipWriter();
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Entries keep the order added. `compress` false stores the bytes as they
  // are (for data that is compressed already, such as PNG).
  void Add(std::string name, std::vector<std::uint8_t> data, bool compress = true);
  void Add(std::string name, std::string_view text, bool compress = true);
  // The archive; empty (logged) on failure.
  std::vector<std::uint8_t> Finish();

 private:
  struct Pending {
    std::string name;
    std::vector<std::uint8_t> data;
    bool compress;
  };
  std::vector<Pending> pending_;
};

}  // namespace engine
