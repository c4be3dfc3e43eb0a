#pragma once
// Stores a record as one file "<FileName>.bytes" in the player's data folder
// "bytefiles/android" under the persistent data folder.
//
// Save serialises the record on the calling thread and hands the bytes to
// the durable writer of that file, which puts them on the disk off the frame
// loop (latest state wins, crash-safe replace, ".bak" kept). Load reads into
// a fresh record and adopts it only when the whole file read; a damaged file
// is logged once with the byte where it broke, the backup is tried, and the
// damaged file is kept aside as ".corrupt" so nothing half-read is ever
// written back over it.
//
// The writers belong to one run: FlushAll waits for what is pending, and the
// end of every run flushes and closes them, so a second main scene in the
// same process starts clean. Files whose latest state never reached the disk
// are named in one line then (unless the quit already named them).
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/DurableWriter.h"
#include "src/state/GameDataBinary.h"

namespace avg {

class GameDataLoadAndCreate {
 public:
  enum class LoadResult {
    NoFile,    // neither the file nor its backup: the record keeps what it was built with
    Main,      // the file read whole
    Backup,    // the file was damaged or missing; its backup read whole
    Defaults,  // neither could be read: the record keeps what it was built with
    Folder,    // a folder stands where the file should be (kept, named once) and no backup served
  };

  // The persistent data folder joined with "bytefiles/android": the one the
  // run's last Load fixed, else the current one. CloseAll forgets it.
  static std::string DataPath();
  // Fixes the data folder to the current persistent folder (each Load does).
  static void FixDataPath();
  static std::string FilePathOf(const IDataSaveAndLoad& data);

  // Nothing for none. Never waits on the disk; a record that cannot be
  // serialised is logged and nothing is written.
  static void Save(const IDataSaveAndLoad* data);
  // Hands the bytes to the file's writer; the ticket tells, through
  // OutcomeOf, when they are on the disk or their write failed.
  static std::uint64_t SaveBytes(const std::string& path, std::vector<std::uint8_t> bytes);
  // Where the write of `ticket` to `path` stands (Pending when the file has
  // no writer in this run).
  static engine::DurableWriter::Outcome OutcomeOf(const std::string& path, std::uint64_t ticket);
  // Whether the last attempt at `path` failed (or a folder stands there) and
  // no write has succeeded since.
  static bool Failing(const std::string& path);
  // Serialises `data`; false (logged) when the writer refuses a field.
  static bool Serialise(const IDataSaveAndLoad& data, std::vector<std::uint8_t>& out);

  // Reads `record`'s file into a fresh T and moves it into `record` only
  // after a complete read.
  template <typename T>
  static LoadResult Load(T& record) {
    FixDataPath();
    T fresh;
    return LoadInto(FilePathOf(record), [&](std::span<const std::uint8_t> bytes) {
      T candidate;
      GameDataReader reader(bytes);
      candidate.Read(reader);  // throws GameDataReadError
      fresh = std::move(candidate);
    }, [&] { record = std::move(fresh); });
  }

  // The durable path behind Load: `read` throws GameDataReadError for a
  // damaged file; `commit` runs once after a read that completed.
  static LoadResult LoadInto(const std::string& path, const std::function<void(std::span<const std::uint8_t>)>& read,
                             const std::function<void()>& commit);

  // Removes what killed runs left beside the player's files: the temporary
  // files of the main data and of the slot files "0" to "<slots - 1>".
  static void ClearStaleTemporaries(int slots);

  // True when the folder and the record's file exist; false for none.
  static bool HasFile(const IDataSaveAndLoad* data);

  // Waits until every pending write is on the disk (or has failed once
  // more); true when all are written.
  static bool FlushAll();
  // After a FlushAll: the files whose latest state is not on the disk.
  static std::vector<std::string> Unsaved();
  // The one line that names `paths` as not saved.
  static std::string UnsavedLine(const std::vector<std::string>& paths);
  // `paths` have been named to the player and the log (at quit): the end of
  // the run does not name them again.
  static void MarkNamed(const std::vector<std::string>& paths);
  // Flushes and closes every writer and forgets the data folder (the end of a run).
  static void CloseAll();
};

}  // namespace avg
