/*
 * Keeps typed preferences in a map, loads them from a JSON file and writes the whole map back when
 * something has changed. Setters and deletions end in Changed, which marks the store dirty; Save
 * turns that mark into one Write and clears it only on success. Failed plans the next attempt, and
 * SaveIfDue holds back until then unless a value has changed. The corrupt mark set by Load makes
 * the first Write move the bad file aside before replacing it.
 */
#include "engine/platform/PreferenceStore.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/DurableWriter.h"
#include "engine/platform/File.h"
#include "engine/platform/Json.h"

namespace engine {

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
  // A run killed mid-save left its temporary file; nothing reads it.
  DurableWriter::ClearStaleTemporaries(path_);
  Load();
}

PreferenceStore::~PreferenceStore() {
  // One last attempt, made whatever the retry interval says.
  if (dirty_) Save();
}

void PreferenceStore::Load() {
  values_.clear();
  dirty_ = corrupt_ = false;
  if (File::DirectoryExists(path_)) {
    // Said once: the saves that follow stay quiet while it is there.
    Log::Error(Format("Preferences {0} is a folder; it is kept, and the preferences are not saved while it is there",
                      path_));
    // Set here so that Failed does not log the same folder again at the first save.
    failing_ = true;
    return;
  }
  if (!File::Exists(path_)) return;
  auto text = File::ReadText(path_);
  std::optional<Json> json;
  if (text) json = ParseJson(*text, path_);
  // A file that cannot be read, one that does not parse and one whose top level is not an object,
  // such as [1], all end here.
  if (!json || !json->is_object()) {
    corrupt_ = true;
    Log::Error(Format("Preferences {0} are unreadable; starting empty, the file is kept until the next save", path_));
    return;
  }
  for (auto& [key, v] : json->items()) {
    // Tested before is_number_integer, which is also true for unsigned numbers. 3000000000 is
    // above INT_MAX, so it skips the other branches and is dropped with the warning below.
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(INT_MAX)) {
        values_.emplace(key, static_cast<int>(u));
        continue;
      }
    } else if (v.is_number_integer()) {
      auto i = v.get<std::int64_t>();
      if (i >= INT_MIN && i <= INT_MAX) {
        values_.emplace(key, static_cast<int>(i));
        continue;
      }
    } else if (v.is_number_float()) {
      // The written form picks the type: 1 loads as an int and 1.0 as a float, which GetInt then
      // treats as absent.
      values_.emplace(key, v.get<float>());
      continue;
    } else if (v.is_string()) {
      values_.emplace(key, v.get<std::string>());
      continue;
    }
    // Dropping a key does not mark the store dirty, so it stays in the file until the next real
    // change rewrites it.
    Log::Warning(Format("Preferences {0}: key \"{1}\" holds no integer, float or text; dropped", path_, key));
  }
}

// The map's transparent hash lets a string_view be looked up without building a string. The
// pointer is good until its entry is erased.
const PreferenceStore::Value* PreferenceStore::Lookup(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void PreferenceStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (it->second != value) {
    it->second = std::move(value);
  } else {
    return;  // unchanged: nothing to save
  }
  Changed();
}

void PreferenceStore::Changed() {
  dirty_ = true;
  changedSinceFailure_ = true;
}

std::chrono::steady_clock::time_point PreferenceStore::Now() const {
  return clock_ ? clock_() : std::chrono::steady_clock::now();
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
  const Value* v = Lookup(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  const Value* v = Lookup(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  const Value* v = Lookup(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(fallback);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Put(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) {
  // JSON has no form for these values, and a NaN never equals itself, so Put would see a change at
  // every call.
  if (!std::isfinite(value)) {
    Log::Warning(Format("Preferences: \"{0}\" cannot hold a non-finite float; ignored", key));
    return;
  }
  Put(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool PreferenceStore::HasKey(std::string_view key) const { return Lookup(key) != nullptr; }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Changed();
}

void PreferenceStore::DeleteAll() {
  // Also a real change for a store that loaded a corrupt file: the reset is saved.
  if (values_.empty() && !corrupt_) return;
  values_.clear();
  Changed();
}

bool PreferenceStore::SaveIfDue() {
  if (!dirty_) return true;
  // Holds back only when all three are true: the last save failed, nothing has changed since, and
  // the wait is not over.
  if (failing_ && !changedSinceFailure_ && Now() < nextAttempt_) return false;
  return Save();
}

bool PreferenceStore::Save() {
  if (!dirty_) return true;
  std::string why;
  // On failure dirty_ stays set, so the same changes are written by a later attempt.
  if (!Write(why)) {
    Failed(why);
    return false;
  }
  if (failing_) Log::Info(Format("Preferences: saved {0} again", path_));
  failing_ = changedSinceFailure_ = false;
  // The next series of failures starts from the short wait again.
  retry_ = kFirstRetry;
  dirty_ = false;
  return true;
}

void PreferenceStore::Failed(const std::string& why) {
  if (!failing_)
    Log::Error(Format("Preferences: saving {0} failed: {1}; the changes stay in memory and the save is retried",
                      path_, why));
  failing_ = true;
  changedSinceFailure_ = false;
  // The current wait is used first and doubled afterwards: 200 ms, 400 ms and so on to 25600 ms,
  // then 30000 ms from there on. An attempt brought on by a change lengthens it as well.
  nextAttempt_ = Now() + retry_;
  retry_ = std::min(retry_ * 2, kMaxRetry);
}

bool PreferenceStore::Write(std::string& why) {
  // A folder in the file's place is kept, and nothing is written beside it.
  if (File::DirectoryExists(path_)) {
    why = DurableWriter::ErrorText(EISDIR);
    return false;
  }
  int err = 0;
  // If the move fails, corrupt_ stays set and nothing is written, so the next attempt tries the
  // move again.
  if (corrupt_ && File::Exists(path_)) {
    // Never lose the bad file uncopied.
    if (!File::RenameSynced(path_, path_ + ".corrupt", err)) {
      why = DurableWriter::ErrorText(err);
      return false;
    }
    Log::Warning(Format("Preferences: the unreadable file was kept as {0}.corrupt", path_));
  }
  // Cleared even if the write below fails: the bad file is already out of the way, and a later
  // attempt must not move a good file over the kept copy.
  corrupt_ = false;
  Json json = Json::object();
  for (auto& [key, v] : values_) {
    std::visit([&json, &key](const auto& x) { json[key] = x; }, v);
  }
  const std::string text = JsonText(json, 1);
  const std::string temp = DurableWriter::TempPathOf(path_);
  ++attempts_;
  // The rename runs only after the temporary file is fully written, so a failed write leaves the
  // file at path_ as it was.
  if (!File::WriteSynced(temp, text.data(), text.size(), err) || !File::RenameSynced(temp, path_, err)) {
    ::unlink(temp.c_str());
    // Read from err, since the unlink above may have changed errno.
    why = DurableWriter::ErrorText(err);
    return false;
  }
  return true;
}

}  // namespace engine
