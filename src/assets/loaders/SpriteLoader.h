#pragma once
// Loaders that deliver one typed object by path, each pooled by its path and
// holding one reference on the path-based asset loader (AssetFileLoader::Load)
// until it is collected:
//   SpriteLoader   a new sprite over the loaded picture for each caller
//   TextureLoader  the picture's texture
//   AudioLoader    the audio clip
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "src/assets/loaders/AssetFileLoader.h"

namespace engine {
struct Sprite;
class Texture;
class AudioClip;
}  // namespace engine

namespace avg {

// Shared by the three: Init starts the asset loader, its answer finishes
// this loader, DoDispose gives the asset loader back.
class AssetFileBridgedLoader : public AbstractResourceLoader {
 public:
  AssetFileLoader* AssetFileBridge() const { return _assetFileBridge; }
  float Progress() const override;

 protected:
  void Init(std::string_view url, LoaderMode mode);
  void DoDispose() override;
  virtual void OnAssetLoaded(bool isOk, const ResourceObject& result);

 private:
  AssetFileLoader* _assetFileBridge = nullptr;
};

class SpriteLoader : public AssetFileBridgedLoader {
 public:
  static constexpr std::string_view kKindName = "SpriteLoader";
  using CSpriteLoaderDelegate = std::function<void(bool isOk, std::shared_ptr<engine::Sprite> tex)>;

  // Each callback gets a sprite of its own over the shared texture (the
  // whole picture, pivot centred); a failed load gives (false, null).
  static SpriteLoader* Load(std::string_view path, CSpriteLoaderDelegate callback);

  // The loaded picture's texture; null before the end or after a failure.
  std::shared_ptr<engine::Texture> Texture() const;
  std::string Path;

 protected:
  friend class AbstractResourceLoader;
  SpriteLoader() = default;
  void Init(std::string_view url) { AssetFileBridgedLoader::Init(url, LoaderMode::Async); }
};

class TextureLoader : public AssetFileBridgedLoader {
 public:
  static constexpr std::string_view kKindName = "TextureLoader";
  using Callback = std::function<void(bool isOk, std::shared_ptr<engine::Texture> texture)>;

  static TextureLoader* Load(std::string_view path, Callback callback);
  std::shared_ptr<engine::Texture> Asset() const;
  std::string Path;

 protected:
  friend class AbstractResourceLoader;
  TextureLoader() = default;
  void Init(std::string_view url) { AssetFileBridgedLoader::Init(url, LoaderMode::Async); }
  // Logs a failure; a success describes the texture ("{w}*{h}-{w*h}-{format}").
  void OnAssetLoaded(bool isOk, const ResourceObject& result) override;
};

class AudioLoader : public AssetFileBridgedLoader {
 public:
  static constexpr std::string_view kKindName = "AudioLoader";
  using Callback = std::function<void(bool isOk, std::shared_ptr<engine::AudioClip> clip)>;

  static AudioLoader* Load(std::string_view url, Callback callback);
  std::shared_ptr<engine::AudioClip> ResultAudioClip() const;

 protected:
  friend class AbstractResourceLoader;
  AudioLoader() = default;
  void Init(std::string_view url) { AssetFileBridgedLoader::Init(url, LoaderMode::Async); }
};

}  // namespace avg
