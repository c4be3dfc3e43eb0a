/*
 * Shows one item picture on a node that travels between the stage root and a layer, and holds one
 * loader reference with the bundle name it belongs to. Display and loading are separate: Execute
 * changes only the picture and its node, while AddABName and then AddItemLoader change only what
 * is held. Remove undoes both, and ReleaseAllItemLoader gives back the loader and bundle but
 * leaves the picture alone.
 */
#include "src/stage/pictures/ItemManager.h"

#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"

namespace avg {

ItemManager::ItemManager(engine::GameObject* parent, engine::GameObject* item) {
  engine::GameObject* node = engine::GameObject::Create("itemMgr", parent);
  node->SetLocalPosition({0, 0, 0});
  node->SetLocalEuler({0, 0, 0});
  node->SetLocalScale({1, 1, 1});
  m_ItemTransf = engine::Ref<engine::GameObject>(node);
  m_Root = engine::Ref<engine::GameObject>(parent);
  if (!item) {
    Log::Plain::Error("[ItemManager] the back canvas has no item picture \"item\"; items show nothing");
    return;
  }
  item->SetParent(node, false);
  m_ItemImg = engine::Ref<engine::RawImage>(item->GetComponent<engine::RawImage>());
  if (!m_ItemImg) Log::Plain::Error("[ItemManager] \"item\" has no raw image; items show nothing");
}

// The loader pools end with the main scene and dispose every loader
// themselves, possibly before this: nothing is given back here.
ItemManager::~ItemManager() = default;

engine::GameObject* ItemManager::ItemImgTransf() const {
  engine::RawImage* img = m_ItemImg.Get();
  return img ? &img->Owner() : nullptr;
}

void ItemManager::Execute(std::shared_ptr<engine::Texture> tex, float alpha, float posx, float posy, float width,
                          float height, float layer) {
  engine::RawImage* img = m_ItemImg.Get();
  engine::GameObject* node = m_ItemTransf.Get();
  if (!img || !node) return;
  // A null texture leaves the shown picture, its alpha and its place as they were.
  if (tex) {
    engine::Color c = img->GetColor();
    c.a = alpha;
    img->SetColor(c);
    // Each side falls back on its own, without keeping the proportions: width 0 and height 300
    // with a 640x480 texture give 640x300. The size is read before the texture pointer is moved
    // away below.
    const float w = width == 0 ? static_cast<float>(tex->Width()) : width;
    const float h = height == 0 ? static_cast<float>(tex->Height()) : height;
    img->SetTexture(std::move(tex));
    img->Owner().SetSizeDelta({w, h});
    node->SetLocalPosition({posx, posy, 0});
    node->SetLocalScale({1, 1, 1});
    BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
    if (engine::GameObject* layerNode = canvas ? canvas->GetLayer(static_cast<int>(layer)) : nullptr)
      node->SetParent(layerNode, true);
  }
  img->SetRaycastTarget(false);
}

void ItemManager::Remove() {
  if (engine::RawImage* img = m_ItemImg.Get()) {
    img->SetTexture(nullptr);
    img->SetAlpha(0);
  }
  if (engine::GameObject* node = m_ItemTransf.Get())
    if (engine::GameObject* root = m_Root.Get()) node->SetParent(root, true);
  if (_itemLoader) RemoveABLoader();
}

void ItemManager::ReleaseAllItemLoader() {
  if (_itemLoader) RemoveABLoader();
}

void ItemManager::AddABName(std::string_view abname) { _itemABName = std::string(abname); }

void ItemManager::AddItemLoader(AssetFileLoader* loader) {
  // Each call hands over one reference, so adding the held loader again would leave one too many.
  if (loader == _itemLoader) {
    if (loader) loader->Release();  // the same shared loader: one reference is enough
    return;
  }
  if (_itemLoader) {
    _itemLoader->Release();
    // A new picture from the same bundle still needs it. Holding a loader from "a", a new name "b"
    // releases "a", while a new name "a" keeps it.
    if (m_loaderABName != _itemABName) BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::image, m_loaderABName);
  }
  _itemLoader = loader;
  m_loaderABName = _itemABName;
}

// Callers check _itemLoader first, since it is used here unchecked. Both names are cleared, so the
// next item's name must be added after this call.
void ItemManager::RemoveABLoader() {
  _itemLoader->Release();
  _itemLoader = nullptr;
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::image, m_loaderABName);
  m_loaderABName.clear();
  _itemABName.clear();
}

}  // namespace avg
