/*
 * Reads and changes the entries of one zip archive through a libzip handle, which is null once the
 * archive is closed. Writes are queued in the handle and reach the disk at Commit; destroying the
 * object without it drops them. Commit and Discard both end the handle's life, so further work
 * needs a new object from OpenOrCreate.
 */
#include "engine/platform/ZipFile.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/File.h"

namespace engine {
namespace {

std::string ArchiveError(::zip* archive) {
  const char* text = zip_strerror(archive);
  return text ? text : "unknown archive error";
}

// zip_open gives no handle on failure, only a code, so the text comes from a temporary error
// object. It is copied before zip_error_fini frees what it may point to.
std::string OpenError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

ZipFile::~ZipFile() { Discard(); }

std::unique_ptr<ZipFile> ZipFile::OpenOrCreate(const std::string& path, std::string_view markerName,
                                                     std::string_view markerText, std::string& error) {
  error.clear();
  if (!File::Exists(path)) {
    int code = 0;
    ::zip* made = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!made) {
      error = "cannot create " + path + ": " + OpenError(code);
      return nullptr;
    }
    std::unique_ptr<ZipFile> fresh(new ZipFile(made, path));
    // libzip writes no file for an archive without entries, so the marker is what makes the file
    // exist for the open below.
    const std::vector<std::uint8_t> marker(markerText.begin(), markerText.end());
    if (!fresh->Write(markerName, marker) || !fresh->Commit()) {
      error = "cannot create " + path + ": " + fresh->Error();
      return nullptr;
    }
  }
  // Commit closed the handle that made the file, so a new archive is opened again here just like
  // an existing one.
  int code = 0;
  ::zip* opened = zip_open(path.c_str(), 0, &code);
  if (!opened) {
    error = "cannot open " + path + ": " + OpenError(code);
    return nullptr;
  }
  return std::unique_ptr<ZipFile>(new ZipFile(opened, path));
}

bool ZipFile::Contains(std::string_view name) const {
  return archive_ && zip_name_locate(archive_, std::string(name).c_str(), ZIP_FL_ENC_UTF_8) >= 0;
}

std::optional<std::vector<std::uint8_t>> ZipFile::Read(std::string_view name) {
  error_.clear();
  if (!archive_) {
    error_ = "archive closed";
    return std::nullopt;
  }
  const std::string entry(name);
  const zip_int64_t index = zip_name_locate(archive_, entry.c_str(), ZIP_FL_ENC_UTF_8);
  // A missing entry is no error: error_ stays empty, which is how a caller tells it from a failed
  // read.
  if (index < 0) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    error_ = "cannot read the size of " + entry + ": " + ArchiveError(archive_);
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (!file) {
    error_ = "cannot open " + entry + ": " + ArchiveError(archive_);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (;;) {
    const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
    if (got < 0) {
      error_ = "cannot read " + entry + ": " + zip_file_strerror(file);
      zip_fclose(file);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
    // Stops once the content outgrows its recorded size, so a wrong record costs at most one
    // buffer of extra memory. The check after the loop then rejects it, as it does content that is
    // too short.
    if (bytes.size() > st.size) break;
  }
  zip_fclose(file);
  if (bytes.size() != st.size) {
    error_ = "entry " + entry + " is not the size its record says";
    return std::nullopt;
  }
  return bytes;
}

bool ZipFile::Write(std::string_view name, std::span<const std::uint8_t> bytes) {
  error_.clear();
  if (!archive_) {
    error_ = "archive closed";
    return false;
  }
  // libzip reads the source when the archive is committed: it gets its own
  // copy, which it frees (an empty entry needs none).
  void* copy = nullptr;
  if (!bytes.empty()) {
    copy = std::malloc(bytes.size());
    if (!copy) {
      error_ = "out of memory";
      return false;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
  }
  zip_source_t* source = zip_source_buffer(archive_, copy, bytes.size(), copy ? 1 : 0);
  if (!source) {
    std::free(copy);
    error_ = ArchiveError(archive_);
    return false;
  }
  const std::string entry(name);
  if (zip_file_add(archive_, entry.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    // libzip takes the source over only when the add succeeds. Until then it is ours, and freeing
    // it frees the copy too.
    zip_source_free(source);
    error_ = "cannot add " + entry + ": " + ArchiveError(archive_);
    return false;
  }
  return true;
}

bool ZipFile::Commit() {
  if (!archive_) {
    error_ = "archive closed";
    return false;
  }
  if (zip_close(archive_) != 0) {
    error_ = "cannot write " + path_ + ": " + ArchiveError(archive_);
    // A failed zip_close leaves the handle open, so it must be discarded here.
    zip_discard(archive_);
    archive_ = nullptr;
    return false;
  }
  // zip_close has freed the handle; null keeps the destructor from discarding it again.
  archive_ = nullptr;
  return true;
}

void ZipFile::Discard() {
  if (archive_) zip_discard(archive_);
  archive_ = nullptr;
}

}  // namespace engine
