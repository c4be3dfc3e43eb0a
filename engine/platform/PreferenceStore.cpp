#include "engine/platform/PreferenceStore.h"

#include <climits>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/File.h"
#include "engine/platform/Json.h"

namespace engine {

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) { Load(); }

PreferenceStore::~PreferenceStore() {
  if (dirty_) Save();
}

void PreferenceStore::Load() {
  values_.clear();
  dirty_ = corrupt_ = false;
  if (!File::Exists(path_)) return;
  auto text = File::ReadText(path_);
  std::optional<Json> json;
  if (text) json = ParseJson(*text, path_);
  if (!json || !json->is_object()) {
    corrupt_ = true;
    Log::Error(Format("Preferences {0} are unreadable; starting empty, the file is kept until the next save", path_));
    return;
  }
  for (auto& [key, v] : json->items()) {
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
      values_.emplace(key, v.get<float>());
      continue;
    } else if (v.is_string()) {
      values_.emplace(key, v.get<std::string>());
      continue;
    }
    Log::Warning(Format("Preferences {0}: key \"{1}\" holds no integer, float or text; dropped", path_, key));
  }
}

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
  dirty_ = true;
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
  dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  // Also a real change for a store that loaded a corrupt file: the reset is saved.
  if (values_.empty() && !corrupt_) return;
  values_.clear();
  dirty_ = true;
}

bool PreferenceStore::Save() {
  if (!dirty_) return true;
  if (corrupt_ && File::Exists(path_)) {
    if (!File::Move(path_, path_ + ".corrupt")) return false;  // never lose the bad file uncopied
    Log::Warning(Format("Preferences: the unreadable file was kept as {0}.corrupt", path_));
  }
  corrupt_ = false;
  Json json = Json::object();
  for (auto& [key, v] : values_) {
    std::visit([&json, &key](const auto& x) { json[key] = x; }, v);
  }
  if (!File::WriteText(path_, JsonText(json, 1))) {
    if (!saveFailed_) Log::Error(Format("Preferences: saving {0} failed; the changes stay in memory", path_));
    saveFailed_ = true;
    return false;
  }
  saveFailed_ = false;
  dirty_ = false;
  return true;
}

}  // namespace engine
