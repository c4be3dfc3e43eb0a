/*
 * Loads a glossary entry's picture into an image that stays hidden until the picture is there.
 * Each call first hides the image, then either gives up on a picture already known to be missing
 * or starts a load stamped with the newest request. The answer is checked against that stamp
 * before it may warn or touch the image.
 */
#include "src/extras/dictionary/DictionaryIcon.h"

#include <memory>
#include <string>

#include "engine/canvas/RawImage.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/dictionary/DictionarySystem.h"

namespace avg {

AssetFileLoader* LoadDictionaryIcon(const engine::Ref<engine::RawImage>& image, std::string_view name,
                                    PictureRequests& requests) {
  if (engine::RawImage* img = image.Get()) img->Owner().SetActive(false);
  const std::string picture = name.empty() ? std::string("none") : std::string(name);
  DictionarySystem* glossary = GameRegistry::Get<DictionarySystem>();
  // A picture already found missing is not asked for again: the entry shows
  // without it, and the loaders do not repeat their complaint.
  if (glossary && glossary->Told("icon " + picture)) {
    // Cancelled even though nothing new is loaded: the previous entry's load could otherwise still
    // answer and show its picture here.
    requests.Cancel();
    return nullptr;
  }
  // The callback keeps this check and its own copy of the name, since the `name` view may be gone
  // when the answer comes.
  std::function<bool()> current = requests.IsCurrent(requests.Next());
  return BundleResourceFunc::LoadUIImage(
      DictionarySystem::kIconBundle, picture,
      [image, current, picture](bool ok, const ResourceObject& result) {
        // An answer for an entry no longer shown is dropped.
        if (!current()) return;
        std::shared_ptr<engine::Texture> texture = ok ? result.Get<engine::Texture>() : nullptr;
        if (!texture) {
          const std::string line = engine::Format("[Glossary] The icon \"{0}\" is not in bundle \"{1}\"; the entry "
                                                  "shows without it", picture, DictionarySystem::kIconBundle);
          if (DictionarySystem* glossary = GameRegistry::Get<DictionarySystem>()) glossary->WarnOnce("icon " + picture, line);
          else Log::Warning("{0}", line);
          return;
        }
        // The image may have been destroyed during the load, so it is looked up again.
        engine::RawImage* img = image.Get();
        if (!img) return;
        img->SetTexture(std::move(texture));
        img->Owner().SetActive(true);
      });
}

}  // namespace avg
