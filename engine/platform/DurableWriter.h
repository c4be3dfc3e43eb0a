#pragma once
// The write path of every file that holds a player's data.
//
// The frame loop hands a serialised snapshot to Submit and goes on; a writer
// thread puts it on the disk. At most one write is in flight: snapshots that
// arrive meanwhile replace each other, so only the latest state is written.
// Each write goes to "<name>.tmp", is fsynced, the current file is linked as
// "<name>.bak" (the previous good copy), and the temporary file is renamed
// over the target and the folder fsynced. A crash at any instant leaves the
// target whole (old or new), and the ".bak" one step behind.
//
// A failed write (folder missing and not creatable, read-only folder, a full
// disk, a refused rename) is logged once, retried with a growing interval
// (and at once when a newer snapshot arrives) while the state stays in
// memory, and logged once more when a write succeeds again. Its temporary
// file is removed on every failure path. A folder standing where the file
// should be is named once ("is a folder"), kept, and costs each retry only a
// look at the path: nothing is written while it is there.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class DurableWriter {
 public:
  struct Options {
    std::chrono::milliseconds firstRetry{200};
    std::chrono::milliseconds maxRetry{30000};
    // Told each interval the writer is about to wait out after a failed
    // write, on the writer thread before the wait begins, so the schedule can
    // be checked without waiting for it. It must not call back into the writer.
    std::function<void(std::chrono::milliseconds)> retryScheduled;
  };

  // `path` is the target file; its folder is created when missing. Stale
  // temporary files of this target, left by a crash, are removed here, and a
  // folder found at `path` is named here, once.
  explicit DurableWriter(std::string path);
  DurableWriter(std::string path, Options options);
  ~DurableWriter();  // Flush (an unsaved last state is logged), then the thread ends
  DurableWriter(const DurableWriter&) = delete;
  DurableWriter& operator=(const DurableWriter&) = delete;

  // Never waits on the disk: stores the snapshot as the next one to write.
  // Gives the snapshot's ticket, for Outcome.
  std::uint64_t Submit(std::vector<std::uint8_t> bytes);
  // Waits until the latest snapshot is written, or one more attempt at it has
  // failed (no waiting out the retry interval); true when it is on the disk.
  bool Flush();
  // Flush, then the thread ends; true when the latest snapshot is on the disk.
  // Unlike the destructor it logs nothing: the caller tells what was lost.
  bool Close();

  // Where the snapshot of `ticket` stands: Written once it (or a newer one
  // that replaced it) is on the disk; Failed when the attempt that carried
  // it failed and no later one has succeeded yet (the writer goes on
  // retrying, so Failed may still turn into Written); Pending before that.
  enum class Outcome { Pending, Written, Failed };
  Outcome OutcomeOf(std::uint64_t ticket) const;
  // Whether every snapshot submitted so far is on the disk.
  bool AllWritten() const;

  const std::string& Path() const { return path_; }
  bool Failing() const;
  // Successful writes so far, for tests and diagnostics.
  std::uint64_t WritesDone() const;

  // One synchronous durable write of `bytes` to `path` (no thread, no retry);
  // the errno of the failing step lands in `error` (EISDIR, with nothing
  // written, when a folder stands at `path`).
  static bool WriteNow(const std::string& path, std::span<const std::uint8_t> bytes, int& error);
  // Removes "<path>.tmp", "<path>.bak.tmp" and the uniquely named
  // temporary files older runs left for `path` and its ".bak"
  // ("<path>.tmp-XXXXXX").
  static void ClearStaleTemporaries(const std::string& path);
  // The same in one look at `folder`, for every target name `owned` accepts.
  static void ClearStaleTemporariesIn(const std::string& folder, const std::function<bool(std::string_view)>& owned);

  enum class ReadSource { Main, Backup, Defaults };
  // Reads `path`; when it is missing or `parse` rejects it, reads "<path>.bak".
  // A rejected file is kept aside as "<path>.corrupt" (so the next write does
  // not turn it into the backup). Defaults means neither could be used: the
  // caller keeps its fresh default record. `parse` should fill a fresh record
  // and the caller commit it only when `parse` returned true.
  static ReadSource Read(const std::string& path, const std::function<bool(std::span<const std::uint8_t>)>& parse);

  static std::string TempPathOf(const std::string& path) { return path + ".tmp"; }
  static std::string BackupPathOf(const std::string& path) { return path + ".bak"; }
  static std::string CorruptPathOf(const std::string& path) { return path + ".corrupt"; }
  // The reason of a failed write in words; a folder in the file's place is
  // "is a folder".
  static std::string ErrorText(int error);

 private:
  void Run();

  std::string path_;
  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::optional<std::vector<std::uint8_t>> pending_;
  std::uint64_t submitted_ = 0;      // generation of the latest snapshot
  std::uint64_t attempted_ = 0;      // generation of the last finished attempt
  std::uint64_t written_ = 0;        // generation last on the disk
  std::uint64_t writesDone_ = 0;
  bool flushWanted_ = false;
  bool stopping_ = false;
  bool failing_ = false;
  bool closed_ = false;
  std::thread thread_;
};

}  // namespace engine
