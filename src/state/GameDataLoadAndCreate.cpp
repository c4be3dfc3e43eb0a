#include "src/state/GameDataLoadAndCreate.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "src/core/Log.h"

namespace avg {

namespace {

struct Writers {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<engine::DurableWriter>> byPath;
  // The data folder the run read its files from (fixed by each Load): a
  // write at the end of the run goes there, whatever the folders say by then.
  std::string dataPath;
};

Writers& TheWriters() {
  static Writers writers;
  return writers;
}

engine::DurableWriter& WriterFor(const std::string& path) {
  Writers& w = TheWriters();
  std::lock_guard lock(w.mutex);
  std::unique_ptr<engine::DurableWriter>& writer = w.byPath[path];
  // The writer creates the folder when it is missing and clears temporary
  // files a killed run left behind.
  if (!writer) writer = std::make_unique<engine::DurableWriter>(path);
  return *writer;
}

// A main scene's files are flushed and their writers end with its run.
[[maybe_unused]] const bool kClosedWithEachRun =
    engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { GameDataLoadAndCreate::CloseAll(); });

}  // namespace

namespace {
std::string CurrentDataPath() {
  std::string base = engine::Paths::PersistentDataPath();
  if (!base.empty() && base.back() != '/') base += '/';
  return base + "bytefiles/android";
}
}  // namespace

std::string GameDataLoadAndCreate::DataPath() {
  Writers& w = TheWriters();
  std::lock_guard lock(w.mutex);
  return w.dataPath.empty() ? CurrentDataPath() : w.dataPath;
}

void GameDataLoadAndCreate::FixDataPath() {
  Writers& w = TheWriters();
  std::lock_guard lock(w.mutex);
  w.dataPath = CurrentDataPath();
}

std::string GameDataLoadAndCreate::FilePathOf(const IDataSaveAndLoad& data) {
  return DataPath() + "/" + data.FileName() + ".bytes";
}

bool GameDataLoadAndCreate::Serialise(const IDataSaveAndLoad& data, std::vector<std::uint8_t>& out) {
  try {
    GameDataWriter writer;
    data.Write(writer);
    out = writer.TakeBytes();
    return true;
  } catch (const std::exception& e) {
    Log::Error("{0}.bytes cannot be written: {1}; the file on the disk stays as it was", data.FileName(), e.what());
    return false;
  }
}

void GameDataLoadAndCreate::Save(const IDataSaveAndLoad* data) {
  if (!data) return;
  std::vector<std::uint8_t> bytes;
  if (!Serialise(*data, bytes)) return;
  SaveBytes(FilePathOf(*data), std::move(bytes));
}

void GameDataLoadAndCreate::SaveBytes(const std::string& path, std::vector<std::uint8_t> bytes) {
  WriterFor(path).Submit(std::move(bytes));
}

GameDataLoadAndCreate::LoadResult GameDataLoadAndCreate::LoadInto(
    const std::string& path, const std::function<void(std::span<const std::uint8_t>)>& read,
    const std::function<void()>& commit) {
  // A write still in flight for this file goes to the disk first, so the
  // read sees the latest state.
  {
    Writers& w = TheWriters();
    std::lock_guard lock(w.mutex);
    if (auto it = w.byPath.find(path); it != w.byPath.end()) it->second->Flush();
  }
  // What a run killed mid-write left behind goes at the start, not at the
  // first write.
  if (engine::File::DirectoryExists(DataPath())) engine::DurableWriter::ClearStaleTemporaries(path);
  if (!engine::File::Exists(path) && !engine::File::Exists(engine::DurableWriter::BackupPathOf(path)))
    return LoadResult::NoFile;
  std::string current = path;
  const auto source = engine::DurableWriter::Read(path, [&](std::span<const std::uint8_t> bytes) {
    try {
      read(bytes);
      return true;
    } catch (const GameDataReadError& e) {
      Log::Error("{0} is damaged at byte {1} of {2}: {3}", current, e.Position(), bytes.size(), e.what());
      current = engine::DurableWriter::BackupPathOf(path);
      return false;
    }
  });
  switch (source) {
    case engine::DurableWriter::ReadSource::Main: commit(); return LoadResult::Main;
    case engine::DurableWriter::ReadSource::Backup: commit(); return LoadResult::Backup;
    case engine::DurableWriter::ReadSource::Defaults: break;
  }
  return LoadResult::Defaults;
}

bool GameDataLoadAndCreate::HasFile(const IDataSaveAndLoad* data) {
  if (!data) return false;
  return engine::File::DirectoryExists(DataPath()) && engine::File::Exists(FilePathOf(*data));
}

bool GameDataLoadAndCreate::FlushAll() {
  Writers& w = TheWriters();
  std::lock_guard lock(w.mutex);
  bool all = true;
  for (auto& [path, writer] : w.byPath) all = writer->Flush() && all;
  return all;
}

void GameDataLoadAndCreate::CloseAll() {
  std::map<std::string, std::unique_ptr<engine::DurableWriter>> closing;
  {
    Writers& w = TheWriters();
    std::lock_guard lock(w.mutex);
    closing.swap(w.byPath);
    w.dataPath.clear();
  }
  closing.clear();  // each writer flushes before its thread ends
}

}  // namespace avg
