/*
 * Wraps the path-based asset loader in pooled loaders that hand callers a sprite, a texture or an
 * audio clip. Each static Load puts the typed callback inside a generic one that unpacks the
 * result. Init starts the asset loader, whose answer reaches OnAssetLoaded and ends this loader
 * through OnFinish; the typed getters read the same stored result.
 */
#include "src/assets/loaders/SpriteLoader.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Format.h"
#include "engine/render/Texture.h"
#include "src/core/Log.h"

namespace avg {

void AssetFileBridgedLoader::Init(std::string_view url, LoaderMode mode) {
  AbstractResourceLoader::Init(url);
  // The answer may come inside this call; the loader is alive (pooled) by now.
  std::weak_ptr<AbstractResourceLoader> weak = weak_from_this();
  // The lambda holds only a weak reference, so an answer that comes after this loader is gone is
  // dropped.
  _assetFileBridge = AssetFileLoader::Load(
      url,
      [weak](bool isOk, const ResourceObject& result) {
        if (auto self = weak.lock()) static_cast<AssetFileBridgedLoader*>(self.get())->OnAssetLoaded(isOk, result);
      },
      mode);
}

void AssetFileBridgedLoader::OnAssetLoaded(bool, const ResourceObject& result) { OnFinish(result); }

float AssetFileBridgedLoader::Progress() const {
  // Before Init and after disposal there is no bridge, and the base class's value is given.
  return _assetFileBridge ? _assetFileBridge->Progress() : AbstractResourceLoader::Progress();
}

void AssetFileBridgedLoader::DoDispose() {
  // The pointer is cleared before the release, so a second call finds null and cannot release the
  // same reference twice.
  if (AssetFileLoader* bridge = std::exchange(_assetFileBridge, nullptr)) bridge->Release();
}

SpriteLoader* SpriteLoader::Load(std::string_view path, CSpriteLoaderDelegate callback) {
  LoaderDelgate adapter = nullptr;
  // An empty callback must leave the adapter empty too: wrapped, it would look callable and throw
  // when called.
  if (callback)
    adapter = [callback = std::move(callback)](bool isOk, const ResourceObject& result) {
      std::shared_ptr<engine::Texture> texture = result.Get<engine::Texture>();
      // A result that loaded but holds no texture counts as a failure for the caller.
      if (!isOk || !texture) {
        callback(false, nullptr);
        return;
      }
      callback(true, engine::Sprite::Whole(texture, result.Asset() ? result.Asset()->Name() : std::string()));
    };
  return AutoNew<SpriteLoader>(path, std::move(adapter));
}

std::shared_ptr<engine::Texture> SpriteLoader::Texture() const { return ResultObject().Get<engine::Texture>(); }

TextureLoader* TextureLoader::Load(std::string_view path, Callback callback) {
  LoaderDelgate adapter = nullptr;
  if (callback)
    adapter = [callback = std::move(callback)](bool isOk, const ResourceObject& result) {
      callback(isOk, result.Get<engine::Texture>());
    };
  return AutoNew<TextureLoader>(path, std::move(adapter));
}

std::shared_ptr<engine::Texture> TextureLoader::Asset() const { return ResultObject().Get<engine::Texture>(); }

void TextureLoader::OnAssetLoaded(bool isOk, const ResourceObject& result) {
  if (!isOk) Log::Error("[TextureLoader:OnAssetLoaded]Is not OK: {0}", Url());
  OnFinish(result);
  if (!isOk) return;
  std::shared_ptr<engine::Texture> texture = result.Get<engine::Texture>();
  if (!texture) {
    SetDesc("");
    return;
  }
  // A 256 by 128 picture reads "256*128-32768-RGBA32"; the format name is fixed text, not asked of
  // the texture.
  SetDesc(engine::Format("{0}*{1}-{2}-{3}", texture->Width(), texture->Height(),
                         texture->Width() * texture->Height(), "RGBA32"));
}

AudioLoader* AudioLoader::Load(std::string_view url, Callback callback) {
  LoaderDelgate adapter = nullptr;
  if (callback)
    adapter = [callback = std::move(callback)](bool isOk, const ResourceObject& result) {
      callback(isOk, result.Get<engine::AudioClip>());
    };
  return AutoNew<AudioLoader>(url, std::move(adapter));
}

std::shared_ptr<engine::AudioClip> AudioLoader::ResultAudioClip() const {
  return ResultObject().Get<engine::AudioClip>();
}

}  // namespace avg
