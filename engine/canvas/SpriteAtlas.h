#pragma once
// Sprite atlases: sprite records (id, name, pivot, rect) over one texture,
// looked up by name. Rects are pixels with the origin at the texture's
// top-left, like Sprite. SpriteAtlasComponent carries an atlas on an object
// so templates can give widgets their atlas.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteRecord {
  int id = 0;
  std::string name;
  Vec2 pivot{0.5f, 0.5f};
  Rect rect;
  std::shared_ptr<Sprite> sprite;
};

class SpriteAtlas {
 public:
  SpriteAtlas() = default;
  SpriteAtlas(std::string name, std::shared_ptr<Texture> texture);

  const std::string& Name() const { return name_; }
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  // Adds a record and makes its sprite over the atlas texture; a name
  // already present is replaced (logged).
  const SpriteRecord& Add(int id, std::string name, Rect rect, Vec2 pivot = {0.5f, 0.5f});
  // Null for an empty or unknown name.
  const SpriteRecord* Find(std::string_view name) const;
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
  const std::vector<SpriteRecord>& Records() const { return records_; }
  std::size_t Count() const { return records_.size(); }

  // {"name": "...", "sprites": [{"id": 1, "name": "ok", "rect": [x, y, w, h],
  // "pivot": [0.5, 0.5]}, ...]} over `texture`. Bad entries are logged and
  // skipped; unreadable text gives null.
  static std::shared_ptr<SpriteAtlas> FromJson(std::string_view json, std::shared_ptr<Texture> texture,
                                               std::string_view fallbackName = {});

 private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  std::vector<SpriteRecord> records_;
  std::unordered_map<std::string, std::size_t> byName_;
};

class SpriteAtlasComponent : public Component {
 public:
  const std::shared_ptr<SpriteAtlas>& Atlas() const { return atlas_; }
  void SetAtlas(std::shared_ptr<SpriteAtlas> a) { atlas_ = std::move(a); }
  const SpriteRecord* Find(std::string_view name) const { return atlas_ ? atlas_->Find(name) : nullptr; }
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const { return atlas_ ? atlas_->GetSprite(name) : nullptr; }
  // The record's rect, or an empty rect for an unknown name.
  Rect SpriteRect(std::string_view name) const;

 private:
  std::shared_ptr<SpriteAtlas> atlas_;
};

}  // namespace engine
