#pragma once
// Delivers a private copy of one asset by path, shared by every caller of
// that path: a template's copy is a new scene object made from its
// prototype (inactive at first; the caller places and shows it). Disposing
// the loader destroys the copy. Another kind of asset is handed as it is,
// since only templates can be copied.
#include <string_view>

#include "engine/core/Ref.h"
#include "src/assets/loaders/AssetFileLoader.h"

namespace engine {
class GameObject;
}

namespace avg {

class StaticAssetLoader : public AbstractResourceLoader {
 public:
  static constexpr std::string_view kKindName = "StaticAssetLoader";

  static StaticAssetLoader* Load(std::string_view url, AssetFileBridgeDelegate callback,
                                 LoaderMode loaderMode = LoaderMode::Async);

  // The copied scene object; null for any other result.
  engine::GameObject* TheAsset() const;
  float Progress() const override;

 protected:
  friend class AbstractResourceLoader;
  StaticAssetLoader() = default;
  void Init(std::string_view url, LoaderMode loaderMode);
  void OnFinish(ResourceObject resultObj) override;
  void DoDispose() override;

 private:
  AssetFileLoader* _assetFileLoader = nullptr;
  engine::Ref<engine::GameObject> _instance;
};

}  // namespace avg
