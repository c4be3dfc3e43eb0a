#pragma once
// A sprite atlas: named sprites cut from one or more page pictures.
//
// Its entry ("<tag>.spriteatlas") is JSON, described in docs/assets.md:
//   { "pages": ["<picture asset>", ...],
//     "sprites": [{ "name": "...", "page": 0, "rect": [x, y, w, h],
//                   "pivot": [0.5, 0.5], "pixelsPerUnit": 100 }, ...] }
// Rects are pixels with the origin at the page's top-left.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Texture.h"

namespace engine {

class AssetResolver;

class SpriteAtlas {
 public:
  explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}

  // Reads the JSON form; page pictures are found through `resolver`. Null
  // (logged, naming `what`) when the data is malformed, a page is missing or
  // a rect lies outside its page.
  static std::shared_ptr<SpriteAtlas> FromJson(std::string name, const nlohmann::json& data,
                                               const AssetResolver& resolver, std::string_view what);

  const std::string& Name() const { return name_; }
  std::size_t SpriteCount() const { return sprites_.size(); }
  // The sprite by name; null when the atlas has none.
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
  const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return sprites_; }
  const std::vector<std::shared_ptr<Texture>>& Pages() const { return pages_; }

  void AddPage(std::shared_ptr<Texture> page) { pages_.push_back(std::move(page)); }
  void AddSprite(std::shared_ptr<Sprite> sprite) { sprites_.push_back(std::move(sprite)); }

 private:
  std::string name_;
  std::vector<std::shared_ptr<Texture>> pages_;
  std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
