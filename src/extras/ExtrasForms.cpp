/*
 * Connects the extras forms' buttons, pictures and atlas sprites to the engine objects that show
 * them. Null buttons and images are tolerated throughout, so a form may pass on a lookup that
 * found nothing. LoadPicture ties each load to its target's request counter, and the sprite
 * setters can then put the delivered texture onto an image.
 */
#include "src/extras/ExtrasForms.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/core/Log.h"
#include "src/ui/ButtonSoundEffect.h"

namespace avg {

void BindWithSound(engine::Button* btn, std::function<void()> handler) {
  if (!btn) return;
  ButtonSoundEffect* sound = btn->Owner().GetComponent<ButtonSoundEffect>();
  if (!sound) sound = btn->Owner().AddComponent<ButtonSoundEffect>();
  sound->AddBtnClick(std::move(handler));
}

AssetFileLoader* LoadPicture(std::string_view abname, std::string_view name, PictureRequests& requests,
                             std::string_view what, std::function<void(std::shared_ptr<engine::Texture>)> done,
                             bool uiImage) {
  // Taking the number here, before the load starts, makes the target's earlier requests stale at
  // once, even if this one fails later.
  std::function<bool()> current = requests.IsCurrent(requests.Next());
  auto answer = [current, done = std::move(done), bundle = std::string(abname), picture = std::string(name),
                 label = std::string(what)](bool ok, const ResourceObject& result) {
    // Checked before the result is looked at, so a stale load neither logs its failure nor reaches
    // `done`.
    if (!current()) return;
    std::shared_ptr<engine::Texture> texture = ok ? result.Get<engine::Texture>() : nullptr;
    if (!texture)
      Log::Error("[{0}] The picture \"{1}\" of bundle \"{2}\" did not load", label, picture, bundle);
    // A failed load arrives here as null, so `done` must accept a null texture.
    done(std::move(texture));
  };
  return uiImage ? BundleResourceFunc::LoadUIImage(abname, name, std::move(answer))
                 : BundleResourceFunc::LoadImage(abname, name, std::move(answer));
}

void SetWholeSprite(engine::Image* image, const std::shared_ptr<engine::Texture>& texture) {
  if (image && texture) image->SetSprite(engine::Sprite::Whole(texture, ""));
}

void SetCornerSprite(engine::Image* image, const std::shared_ptr<engine::Texture>& texture) {
  if (!image || !texture) return;
  std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Whole(texture, "");
  sprite->pivot = {0, 0};
  image->SetSprite(std::move(sprite));
}

bool ChangeAtlasSprite(engine::Image* image, std::string_view name) {
  if (!image) return false;
  const auto* atlas = image->Owner().GetComponent<engine::SpriteAtlasComponent>();
  // An object without an atlas component ends in the same warning as an atlas without the sprite;
  // only a null image returns false silently.
  std::shared_ptr<engine::Sprite> sprite = atlas ? atlas->GetSprite(name) : nullptr;
  if (!sprite) {
    Log::Warning("[Extras] The atlas of \"{0}\" has no sprite \"{1}\"", image->Owner().Name(), name);
    return false;
  }
  image->SetSprite(std::move(sprite));
  return true;
}

engine::Vec2 AtlasSpriteSize(const engine::Image* image, std::string_view name) {
  if (!image) return {};
  const auto* atlas = image->Owner().GetComponent<engine::SpriteAtlasComponent>();
  if (!atlas) return {};
  const engine::Rect r = atlas->SpriteRect(name);
  return {r.width, r.height};
}

}  // namespace avg
