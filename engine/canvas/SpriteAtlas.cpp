/*
 * Builds sprites that share one texture and finds them again by name. FromJson checks each entry
 * of a JSON list and passes the good ones to Add, which stores the record and notes its position
 * under the name. Find goes from name to position to record, and GetSprite rests on Find. The name
 * table holds positions, not pointers, so it stays right when the record list grows and moves.
 */
#include "engine/canvas/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

SpriteAtlas::SpriteAtlas(std::string name, std::shared_ptr<Texture> texture)
    : name_(std::move(name)), texture_(std::move(texture)) {}

// The reference returned points into the record list, so a later Add may leave it dangling; the
// shared sprite inside can be kept.
const SpriteRecord& SpriteAtlas::Add(int id, std::string name, Rect rect, Vec2 pivot) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->id = id;
  sprite->texture = texture_;
  sprite->x = rect.x;
  sprite->y = rect.y;
  sprite->width = rect.width;
  sprite->height = rect.height;
  sprite->pivot = pivot;
  SpriteRecord rec{id, name, pivot, rect, std::move(sprite)};
  if (auto it = byName_.find(name); it != byName_.end()) {
    Log::Warning(Format("Atlas {0}: sprite {1} given twice; the later one is kept", name_, name));
    // The new record takes the old one's slot, so count, order and the name table stay as they
    // are. A sprite handed out earlier is a separate object and keeps its old rect.
    records_[it->second] = std::move(rec);
    return records_[it->second];
  }
  byName_[name] = records_.size();
  records_.push_back(std::move(rec));
  return records_.back();
}

const SpriteRecord* SpriteAtlas::Find(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : &records_[it->second];
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  const SpriteRecord* r = Find(name);
  return r ? r->sprite : nullptr;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string_view text, std::shared_ptr<Texture> texture,
                                                   std::string_view fallbackName) {
  // With exceptions turned off, unreadable text comes back as a discarded value, which is tested
  // next.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error(Format("Atlas {0}: not a JSON object", fallbackName));
    return nullptr;
  }
  std::string name = j.value("name", std::string(fallbackName));
  auto atlas = std::make_shared<SpriteAtlas>(name, std::move(texture));
  const auto it = j.find("sprites");
  if (it == j.end() || !it->is_array()) {
    Log::Warning(Format("Atlas {0}: no sprite list", name));
    return atlas;
  }
  int index = 0;
  for (const auto& s : *it) {
    // Counted before the checks, so skipped entries count too: the third entry is 3 in the log,
    // and has id 3 if it gives no integer id.
    ++index;
    const auto rect = s.find("rect");
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || rect == s.end() || !rect->is_array() ||
        rect->size() != 4) {
      Log::Error(Format("Atlas {0}: sprite entry {1} needs a name and a rect [x, y, w, h]; skipped", name, index));
      continue;
    }
    bool numbers = true;
    for (const auto& v : *rect) numbers = numbers && v.is_number();
    Vec2 pivot{0.5f, 0.5f};
    if (auto p = s.find("pivot"); p != s.end()) {
      if (p->is_array() && p->size() == 2 && (*p)[0].is_number() && (*p)[1].is_number()) {
        pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
      } else {
        // A malformed pivot drops the whole entry; only a missing one means the centre.
        numbers = false;
      }
    }
    if (!numbers) {
      Log::Error(Format("Atlas {0}: sprite entry {1} has non-numeric rect or pivot; skipped", name, index));
      continue;
    }
    int id = s.contains("id") && s["id"].is_number_integer() ? s["id"].get<int>() : index;
    atlas->Add(id, s["name"].get<std::string>(),
               Rect{(*rect)[0].get<float>(), (*rect)[1].get<float>(), (*rect)[2].get<float>(), (*rect)[3].get<float>()},
               pivot);
  }
  return atlas;
}

Rect SpriteAtlasComponent::SpriteRect(std::string_view name) const {
  const SpriteRecord* r = Find(name);
  return r ? r->rect : Rect{};
}

}  // namespace engine
