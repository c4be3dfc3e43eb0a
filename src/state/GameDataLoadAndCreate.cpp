#include "src/state/GameDataLoadAndCreate.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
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
  // Unsaved files the quit has named already.
  std::set<std::string> named;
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

std::uint64_t GameDataLoadAndCreate::SaveBytes(const std::string& path, std::vector<std::uint8_t> bytes) {
  return WriterFor(path).Submit(std::move(bytes));
}

engine::DurableWriter::Outcome GameDataLoadAndCreate::OutcomeOf(const std::string& path, std::uint64_t ticket) {
  Writers& w = TheWriters();
  std::lock_guard lock(w.mutex);
  auto it = w.byPath.find(path);
  return it == w.byPath.end() ? engine::DurableWriter::Outcome::Pending : it->second->OutcomeOf(ticket);
}

bool GameDataLoadAndCreate::Failing(const std::string& path) {
  Writers& w = TheWriters();
  std::lock_guard lock(w.mutex);
  auto it = w.byPath.find(path);
  return it != w.byPath.end() && it->second->Failing();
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
  // A folder in the file's place is neither read nor replaced: its writer
  // names it now, once, and writes nothing while it is there.
  const bool folder = engine::File::DirectoryExists(path);
  if (folder) WriterFor(path);
  if (!engine::File::Exists(path) && !engine::File::Exists(engine::DurableWriter::BackupPathOf(path)))
    return folder ? LoadResult::Folder : LoadResult::NoFile;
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
  return folder ? LoadResult::Folder : LoadResult::Defaults;
}

void GameDataLoadAndCreate::ClearStaleTemporaries(int slots) {
  const std::string folder = DataPath();
  if (!engine::File::DirectoryExists(folder)) return;
  engine::DurableWriter::ClearStaleTemporariesIn(folder, [slots](std::string_view target) {
    constexpr std::string_view kBytes = ".bytes";
    if (!target.ends_with(kBytes)) return false;
    const std::string_view base = target.substr(0, target.size() - kBytes.size());
    if (base == "maindata") return true;
    // A slot: its index in decimal, without leading zeros.
    if (base.empty() || base.size() > 3 || (base.size() > 1 && base[0] == '0')) return false;
    int index = 0;
    for (char c : base) {
      if (c < '0' || c > '9') return false;
      index = index * 10 + (c - '0');
    }
    return index < slots;
  });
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

std::vector<std::string> GameDataLoadAndCreate::Unsaved() {
  Writers& w = TheWriters();
  std::lock_guard lock(w.mutex);
  std::vector<std::string> paths;
  for (auto& [path, writer] : w.byPath)
    if (!writer->AllWritten()) paths.push_back(path);
  return paths;
}

std::string GameDataLoadAndCreate::UnsavedLine(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) list += (list.empty() ? "" : ", ") + path;
  return engine::Format("Not saved: {0} ({1}); the latest state {2} only in memory and is lost when the game stops",
                        list, paths.size() == 1 ? "its write failed" : "their writes failed",
                        paths.size() == 1 ? "of this file was" : "of these files was");
}

void GameDataLoadAndCreate::MarkNamed(const std::vector<std::string>& paths) {
  Writers& w = TheWriters();
  std::lock_guard lock(w.mutex);
  w.named.insert(paths.begin(), paths.end());
}

void GameDataLoadAndCreate::CloseAll() {
  std::map<std::string, std::unique_ptr<engine::DurableWriter>> closing;
  std::set<std::string> named;
  {
    Writers& w = TheWriters();
    std::lock_guard lock(w.mutex);
    closing.swap(w.byPath);
    named.swap(w.named);
    w.dataPath.clear();
  }
  // Each writer flushes before its thread ends; what is still not on the
  // disk is named in one line, unless the quit has named it already.
  std::vector<std::string> unsaved;
  for (auto& [path, writer] : closing)
    if (!writer->Close() && !named.contains(path)) unsaved.push_back(path);
  closing.clear();
  if (!unsaved.empty()) Log::Error("{0}", UnsavedLine(unsaved));
}

}  // namespace avg
