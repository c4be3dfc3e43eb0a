/*
 * Runs one writer thread per DurableWriter. Submit puts a snapshot in the single pending slot and
 * raises submitted_; Run takes it, writes with the lock released, then raises attempted_ and, on
 * success, written_. Flush and OutcomeOf compare tickets with those counters. mutex_ guards the
 * slot, counters and flags, wake_ rouses the writer, and done_ rouses a waiting Flush. WriteNow,
 * Read and the cleanup functions are static and work on files without the thread.
 */
#include "engine/platform/DurableWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/File.h"

namespace engine {
namespace {

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Links the current target as the backup so the target never goes missing;
// where links are refused (some file systems) the backup is a copy. A failed
// backup does not stop the write: the new file is whole either way.
void KeepBackup(const std::string& path) {
  if (!File::Exists(path)) return;
  // link refuses an existing name, so the old backup goes first; the target stays whole meanwhile.
  std::string bak = DurableWriter::BackupPathOf(path);
  ::unlink(bak.c_str());
  if (::link(path.c_str(), bak.c_str()) == 0) return;
  // The copy goes through its own temporary file so a crash cannot tear it.
  auto bytes = File::ReadBytes(path);
  const std::string temp = DurableWriter::TempPathOf(bak);
  int err = 0;
  if (bytes && File::WriteSynced(temp, bytes->data(), bytes->size(), err) && !File::RenameSynced(temp, bak, err))
    ::unlink(temp.c_str());
}

}  // namespace

DurableWriter::DurableWriter(std::string path) : DurableWriter(std::move(path), Options{}) {}

DurableWriter::DurableWriter(std::string path, Options options) : path_(std::move(path)), options_(options) {
  // Done before the thread starts, so the cleanup cannot delete the temporary file of a write this
  // object is running.
  ClearStaleTemporaries(path_);
  if (File::DirectoryExists(path_)) {
    // Said once, here: the failed attempts that follow stay quiet.
    Log::Error(Format("{0} is a folder; it is kept, and this file is not saved while the folder is there", path_));
    // Makes Run treat the first failure as already reported, and the first success as a recovery.
    failing_ = true;
  }
  thread_ = std::thread([this] { Run(); });
}

DurableWriter::~DurableWriter() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
  }
  if (!Close()) Log::Error(Format("Closing {0} with its latest state unsaved", path_));
}

bool DurableWriter::Close() {
  {
    std::lock_guard lock(mutex_);
    // A repeated call returns here, as the thread can be joined only once.
    if (closed_) return written_ >= submitted_;
  }
  // The flush comes before stopping_ is set, since Run gives up a failed snapshot once it sees
  // that flag.
  const bool written = Flush();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined without holding the lock, because Run needs it to leave its wait and finish.
  thread_.join();
  std::lock_guard lock(mutex_);
  closed_ = true;
  return written;
}

std::uint64_t DurableWriter::Submit(std::vector<std::uint8_t> bytes) {
  std::uint64_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(bytes);
    ticket = ++submitted_;
  }
  wake_.notify_all();
  return ticket;
}

DurableWriter::Outcome DurableWriter::OutcomeOf(std::uint64_t ticket) const {
  std::lock_guard lock(mutex_);
  // Tested first, because a failed attempt that later succeeded satisfies both conditions. A
  // replaced snapshot also counts: if 3 replaced 2 and is written, written_ is 3 and ticket 2
  // reads as Written.
  if (written_ >= ticket) return Outcome::Written;
  if (attempted_ >= ticket) return Outcome::Failed;
  return Outcome::Pending;
}

bool DurableWriter::AllWritten() const {
  std::lock_guard lock(mutex_);
  return written_ >= submitted_;
}

std::string DurableWriter::ErrorText(int error) {
  if (error == EISDIR) return "is a folder";
  return std::strerror(error);
}

bool DurableWriter::Flush() {
  std::unique_lock lock(mutex_);
  // Fixed at the start, so snapshots submitted during the wait do not raise the number waited for.
  const std::uint64_t target = submitted_;
  if (closed_) return written_ >= target;  // no thread left to wait for
  if (attempted_ >= target) return written_ >= target;
  flushWanted_ = true;
  wake_.notify_all();
  done_.wait(lock, [&] { return attempted_ >= target; });
  return written_ >= target;
}

bool DurableWriter::Failing() const {
  std::lock_guard lock(mutex_);
  return failing_;
}

std::uint64_t DurableWriter::WritesDone() const {
  std::lock_guard lock(mutex_);
  return writesDone_;
}

void DurableWriter::Run() {
  std::unique_lock lock(mutex_);
  auto retry = options_.firstRetry;
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || pending_.has_value(); });
    // Stopping takes effect here only with an empty slot, so a pending snapshot still gets an
    // attempt.
    if (!pending_) {
      if (stopping_) return;
      continue;
    }
    std::vector<std::uint8_t> bytes = std::move(*pending_);
    pending_.reset();
    // Read under the same lock that emptied the slot, so the number belongs to exactly these
    // bytes.
    const std::uint64_t generation = submitted_;
    // Cleared before unlocking, so a Flush arriving during the write can still cut short the retry
    // wait.
    flushWanted_ = false;
    lock.unlock();

    int err = 0;
    // WriteNow gets a view, so `bytes` is intact to go back into the slot if the write fails.
    const bool ok = WriteNow(path_, bytes, err);

    lock.lock();
    attempted_ = std::max(attempted_, generation);
    if (ok) {
      written_ = std::max(written_, generation);
      ++writesDone_;
      retry = options_.firstRetry;
      if (failing_) Log::Info(Format("Saved {0} again", path_));
      failing_ = false;
    } else {
      if (!failing_)
        Log::Error(Format("Saving {0} failed: {1}; the data stays in memory and the write is retried", path_,
                          ErrorText(err)));
      failing_ = true;
      // Keep this snapshot unless a newer one arrived meanwhile.
      if (!pending_) pending_ = std::move(bytes);
    }
    // Signalled after failures too: Flush waits for an attempt, not for a success.
    done_.notify_all();
    if (!ok) {
      // Wait out the interval; a Flush, a newer snapshot or the end cuts it
      // short (a changed state is worth an attempt at once).
      if (options_.retryScheduled) options_.retryScheduled(retry);
      const std::uint64_t failedAt = submitted_;
      wake_.wait_for(lock, retry, [&] { return stopping_ || flushWanted_ || submitted_ > failedAt; });
      // With the default options the waits are 200, 400, 800 ms and so on to 25600, then 30000
      // from there on; a success resets them.
      retry = std::min(retry * 2, options_.maxRetry);
      if (stopping_) return;
    }
  }
}

bool DurableWriter::WriteNow(const std::string& path, std::span<const std::uint8_t> bytes, int& error) {
  const std::string folder = FolderOf(path);
  if (!File::DirectoryExists(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!File::DirectoryExists(folder)) {
      // `ec` may hold no error although no folder is there, so ENOTDIR stands in.
      error = ec ? ec.value() : ENOTDIR;
      return false;
    }
  }
  // A folder in the file's place would refuse the rename; it is kept, and
  // nothing is written beside it meanwhile.
  if (File::DirectoryExists(path)) {
    error = EISDIR;
    return false;
  }
  const std::string temp = TempPathOf(path);
  if (!File::WriteSynced(temp, bytes.data(), bytes.size(), error)) return false;
  // The backup is renewed only once the new file is whole on the disk, so running out of space
  // while writing it costs neither old copy.
  KeepBackup(path);
  if (!File::RenameSynced(temp, path, error)) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

void DurableWriter::ClearStaleTemporaries(const std::string& path) {
  const std::string name = NameOf(path);
  ClearStaleTemporariesIn(FolderOf(path), [&name](std::string_view target) { return target == name; });
}

namespace {

// The target a temporary file name stands for: "<target>.tmp",
// "<target>.tmp-XXXXXX", or either of them for "<target>.bak"; empty for any
// other name.
std::string_view TargetOfTemporary(std::string_view entry) {
  constexpr std::string_view kTmp = ".tmp";
  constexpr std::string_view kBak = ".bak";
  std::string_view rest = entry;
  if (rest.ends_with(kTmp)) {
    rest.remove_suffix(kTmp.size());
  } else if (const std::size_t at = rest.rfind(".tmp-"); at != std::string_view::npos && at + 5 < rest.size() &&
                                                          rest.size() - at - 5 == 6) {
    // "save.bak.tmp-a1B2c3" has six characters after the 5-long ".tmp-", becomes "save.bak" here
    // and "save" below.
    rest = rest.substr(0, at);
  } else {
    return {};
  }
  if (rest.ends_with(kBak)) rest.remove_suffix(kBak.size());
  return rest;
}

}  // namespace

void DurableWriter::ClearStaleTemporariesIn(const std::string& folder,
                                            const std::function<bool(std::string_view)>& owned) {
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    const std::string_view target = TargetOfTemporary(entry);
    // `owned` sees the bare target name, without the folder, and is not asked about names that are
    // no temporaries.
    if (target.empty() || !owned(target)) continue;
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    Log::Info(Format("Removing a stale temporary file {0}", it->path().string()));
    ::unlink(it->path().c_str());
  }
}

DurableWriter::ReadSource DurableWriter::Read(const std::string& path,
                                              const std::function<bool(std::span<const std::uint8_t>)>& parse) {
  const std::string bak = BackupPathOf(path);
  const bool hasMain = File::Exists(path);
  const bool hasBackup = File::Exists(bak);
  if (!hasMain && !hasBackup) return ReadSource::Defaults;  // a first start
  if (hasMain) {
    auto bytes = File::ReadBytes(path);
    if (bytes && parse(*bytes)) return ReadSource::Main;
    Log::Warning(Format("{0} cannot be read; kept aside as {1}", path, CorruptPathOf(path)));
    int err = 0;
    // The result is not used: the backup is tried whether or not the move worked.
    File::RenameSynced(path, CorruptPathOf(path), err);
  }
  if (hasBackup) {
    auto bytes = File::ReadBytes(bak);
    if (bytes && parse(*bytes)) {
      Log::Warning(Format("{0} read from its backup {1}", path, bak));
      return ReadSource::Backup;
    }
    Log::Warning(Format("The backup {0} cannot be read either", bak));
  }
  Log::Warning(Format("{0}: starting from defaults", path));
  return ReadSource::Defaults;
}

}  // namespace engine
