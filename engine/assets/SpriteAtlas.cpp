/*
 * Builds a sprite atlas from its JSON form and finds sprites in it by name. Pages are all resolved
 * before the first sprite is read, because a sprite names its page by index and shares ownership
 * of that texture. One bad page or sprite fails the whole atlas: the exception drops the
 * half-built object and the caller gets null.
 */
#include "engine/assets/SpriteAtlas.h"

#include "engine/assets/AssetJson.h"
#include "engine/assets/AssetKinds.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

using namespace assetjson;

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string name, const Json& data, const AssetResolver& resolver,
                                                   std::string_view what) {
  try {
    Object(data, "atlas");
    auto atlas = std::make_shared<SpriteAtlas>(std::move(name));
    for (const Json& page : Array(data, "pages")) {
      if (!page.is_string()) throw AssetDataError("a page must be a picture name");
      auto texture = resolver.Get<Texture>(page.get<std::string>());
      if (!texture) throw AssetDataError(Format("page picture \"{0}\" not found", page.get<std::string>()));
      atlas->AddPage(std::move(texture));
    }
    for (const Json& s : Array(data, "sprites")) {
      Object(s, "a sprite");
      auto sprite = std::make_shared<Sprite>();
      sprite->name = RequiredText(s, "name");
      int page = Integer(s, "page", 0);
      // With two pages, 0 and 1 pass and 2 fails; with no pages even page 0 is refused.
      if (page < 0 || static_cast<std::size_t>(page) >= atlas->pages_.size())
        throw AssetDataError(Format("sprite \"{0}\": no page {1}", sprite->name, page));
      sprite->texture = atlas->pages_[static_cast<std::size_t>(page)];
      auto it = s.find("rect");
      if (it == s.end() || !it->is_array() || it->size() != 4)
        throw AssetDataError(Format("sprite \"{0}\": \"rect\" must be [x, y, w, h]", sprite->name));
      sprite->x = NumberValue((*it)[0], "rect");
      sprite->y = NumberValue((*it)[1], "rect");
      sprite->width = NumberValue((*it)[2], "rect");
      sprite->height = NumberValue((*it)[3], "rect");
      const Texture& t = *sprite->texture;
      // A rect may touch the page's edge: on a page 256 wide, x 200 with width 56 passes and width
      // 57 fails.
      if (sprite->x < 0 || sprite->y < 0 || sprite->width <= 0 || sprite->height <= 0 ||
          sprite->x + sprite->width > t.Width() || sprite->y + sprite->height > t.Height())
        throw AssetDataError(Format("sprite \"{0}\": rect lies outside its {1}x{2} page", sprite->name, t.Width(),
                                    t.Height()));
      if (auto p = s.find("pivot"); p != s.end()) sprite->pivot = Vec2Value(*p, "pivot");
      sprite->pixelsPerUnit = Number(s, "pixelsPerUnit", 100);
      // Taken before the sprite is added, so the id equals its index in the list, starting at 0.
      sprite->id = static_cast<int>(atlas->sprites_.size());
      atlas->AddSprite(std::move(sprite));
    }
    return atlas;
  } catch (const std::exception& e) {
    Log::Error(Format("Sprite atlas {0}: {1}", what, e.what()));
    return nullptr;
  }
}

// Linear search for an exact match; duplicate names are not rejected on reading, and the first one
// in the list wins.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  for (const auto& s : sprites_)
    if (s->name == name) return s;
  return nullptr;
}

}  // namespace engine
