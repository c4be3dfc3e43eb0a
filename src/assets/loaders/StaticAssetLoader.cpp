/*
 * Loads an asset by path and, when it is a template, finishes with a scene object made from its
 * prototype. Init starts the asset loader, whose answer comes to OnFinish; that keeps the new
 * object in _instance and passes a marker for it to the base class. Results of other kinds go
 * through unchanged.
 */
#include "src/assets/loaders/StaticAssetLoader.h"

#include <memory>
#include <utility>

#include "engine/assets/TemplateAsset.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"

namespace avg {

StaticAssetLoader* StaticAssetLoader::Load(std::string_view url, AssetFileBridgeDelegate callback,
                                           LoaderMode loaderMode) {
  return AutoNew<StaticAssetLoader>(url, std::move(callback), false, loaderMode);
}

void StaticAssetLoader::Init(std::string_view url, LoaderMode loaderMode) {
  AbstractResourceLoader::Init(url);
  if (url.empty()) Log::Error("StaticAssetLoader 空资源路径!");
  std::weak_ptr<AbstractResourceLoader> weak = weak_from_this();
  _assetFileLoader = AssetFileLoader::Load(
      url,
      [weak](bool, const ResourceObject& result) {
        if (auto self = weak.lock()) static_cast<StaticAssetLoader*>(self.get())->OnFinish(result);
      },
      loaderMode);
}

float StaticAssetLoader::Progress() const {
  return _assetFileLoader ? _assetFileLoader->Progress() : AbstractResourceLoader::Progress();
}

void StaticAssetLoader::OnFinish(ResourceObject resultObj) {
  ResourceObject copy = resultObj;
  if (std::shared_ptr<engine::TemplateAsset> templ = resultObj.Get<engine::TemplateAsset>()) {
    // Null stays the result when the template has no prototype or no object could be made, so
    // callers are not handed the template itself.
    copy = nullptr;
    if (engine::GameObject* prototype = templ->Prototype()) {
      // Made inactive so that nothing in it wakes before its user has
      // placed it.
      bool wasActive = prototype->ActiveSelf();
      prototype->SetActive(false);
      engine::GameObject* made = engine::GameObject::Instantiate(*prototype);
      // The prototype belongs to the loaded asset, so its own flag is put back as soon as the copy
      // exists.
      prototype->SetActive(wasActive);
      if (made) {
        _instance = engine::Ref<engine::GameObject>(made);
        copy = ResourceObject::Marker(made);
      }
    }
  }
  AbstractResourceLoader::OnFinish(std::move(copy));
}

engine::GameObject* StaticAssetLoader::TheAsset() const {
  engine::GameObject* obj = _instance.Get();
  return obj && ResultObject().Object() == obj ? obj : nullptr;
}

void StaticAssetLoader::DoDispose() {
  // The copy goes first, while this loader still holds its reference on the asset the copy was
  // made from.
  if (engine::GameObject* obj = _instance.Get()) engine::GameObject::Destroy(obj);
  _instance = engine::Ref<engine::GameObject>();
  if (AssetFileLoader* bridge = std::exchange(_assetFileLoader, nullptr)) bridge->Release();
}

}  // namespace avg
