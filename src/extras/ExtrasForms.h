#pragma once
// What the extras screens' forms share: button taps bound through the
// button's sound companion, and pictures loaded into an image or raw image
// where only the newest request of a target may set it, so a slower,
// earlier load never puts another picture into a cell that was reused.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class RawImage;
class Texture;
}  // namespace engine

namespace avg {

class AssetFileLoader;

// Binds `handler` to the button's tap through its sound companion (added,
// silent, when the template has none), so the sound plays after the handler.
void BindWithSound(engine::Button* btn, std::function<void()> handler);

// The request counter of one picture target; each load takes the next
// number and its answer is dropped unless it is still the newest.
class PictureRequests {
 public:
  std::uint64_t Next() { return ++*counter_; }
  // Whether `stamp` is still the newest request (false once the owner is gone).
  std::function<bool()> IsCurrent(std::uint64_t stamp) const {
    return [weak = std::weak_ptr<std::uint64_t>(counter_), stamp] {
      std::shared_ptr<std::uint64_t> c = weak.lock();
      return c && *c == stamp;
    };
  }
  // Makes every request in flight stale.
  void Cancel() { ++*counter_; }

 private:
  std::shared_ptr<std::uint64_t> counter_ = std::make_shared<std::uint64_t>(0);
};

// Loads picture `name` of bundle `abname` as a UI picture; when the newest
// request of `requests` answers with a texture, `done` receives it (null for
// a failed load, with a logged error naming `what`). The loader is handed
// back (the caller registers or releases it); null when none was made.
AssetFileLoader* LoadPicture(std::string_view abname, std::string_view name, PictureRequests& requests,
                             std::string_view what, std::function<void(std::shared_ptr<engine::Texture>)> done,
                             bool uiImage = true);

// A sprite covering the whole texture onto the image.
void SetWholeSprite(engine::Image* image, const std::shared_ptr<engine::Texture>& texture);
// The same with the sprite's pivot at its bottom-left corner.
void SetCornerSprite(engine::Image* image, const std::shared_ptr<engine::Texture>& texture);

// The sprite `name` of the atlas on the image's object (its
// SpriteAtlasComponent) onto the image; false, the picture unchanged, when
// the atlas has no such sprite.
bool ChangeAtlasSprite(engine::Image* image, std::string_view name);
// The size of that sprite's atlas rectangle; zero when there is none.
engine::Vec2 AtlasSpriteSize(const engine::Image* image, std::string_view name);

}  // namespace avg
