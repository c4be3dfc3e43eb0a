/*
 * Shows foregrounds on one raw image that is reused for each of them, so a new foreground replaces
 * the last. Both Execute forms choose a parent node and leave the rest to Show; Remove blanks the
 * image and gives back its loader. One loader and the name of its bundle are held at a time, and
 * they are replaced or released together.
 */
#include "src/stage/pictures/FGManager.h"

#include "engine/core/Format.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/assets/tables/S_ImageResource_DB.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"

namespace avg {

FGManager::FGManager(engine::GameObject* parent, engine::GameObject* fgimg) {
  engine::GameObject* node = engine::GameObject::Create("fgMgr", parent);
  node->SetLocalPosition({0, 0, 0});
  node->SetLocalEuler({0, 0, 0});
  node->SetLocalScale({1, 1, 1});
  m_FGTransf = engine::Ref<engine::GameObject>(node);
  if (!fgimg) {
    Log::Plain::Error("[FGManager] the back canvas has no foreground picture \"fgimg\"; foregrounds show nothing");
    return;
  }
  fgimg->SetParent(node, false);
  // Stays empty when the object has no raw image; Show and Remove test for that and leave the
  // stage alone.
  m_FGImg = engine::Ref<engine::RawImage>(fgimg->GetComponent<engine::RawImage>());
  if (!m_FGImg) Log::Plain::Error("[FGManager] \"fgimg\" has no raw image; foregrounds show nothing");
}

// The loader pools end with the main scene and dispose every loader
// themselves, possibly before this: nothing is given back here.
FGManager::~FGManager() = default;

engine::GameObject* FGManager::FGImgTransf() const {
  engine::RawImage* img = m_FGImg.Get();
  return img ? &img->Owner() : nullptr;
}

void FGManager::Execute(std::shared_ptr<engine::Texture> tex, std::uint32_t imgid, float alpha) {
  Show(std::move(tex), m_FGTransf.Get(), imgid, alpha);
}

void FGManager::Execute(std::shared_ptr<engine::Texture> tex, int layer, std::uint32_t imgid, float alpha) {
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  engine::GameObject* node = canvas ? canvas->GetLayer(layer) : nullptr;
  if (!node) {
    // Without a layer node the picture would leave the stage: it stays in its group.
    Log::Plain::Error(engine::Format("[FGManager] layer {0} names no stage layer; the foreground stays under fgMgr",
                                     layer));
    node = m_FGTransf.Get();
  }
  Show(std::move(tex), node, imgid, alpha);
}

void FGManager::Show(std::shared_ptr<engine::Texture> tex, engine::GameObject* parent, std::uint32_t imgid,
                     float alpha) {
  engine::RawImage* img = m_FGImg.Get();
  if (!img) return;
  engine::GameObject& pic = img->Owner();
  const S_ImageResource_DB* row = nullptr;
  if (DB_Manager* db = GameRegistry::Get<DB_Manager>()) row = db->ImageResourceDB.GetData(imgid);
  // Without a texture the picture keeps its parent, look and size.
  if (tex) {
    if (parent) pic.SetParent(parent, false);
    engine::Color c = img->GetColor();
    c.a = alpha;
    img->SetColor(c);
    // ScaleX and ScaleY are sizes here, not factors: a ScaleX of 640 makes a 1280 wide texture 640
    // wide, and 0 or a missing row leaves it at 1280.
    const float w = row && row->ScaleX != 0 ? row->ScaleX : static_cast<float>(tex->Width());
    const float h = row && row->ScaleY != 0 ? row->ScaleY : static_cast<float>(tex->Height());
    img->SetTexture(std::move(tex));
    pic.SetSizeDelta({w, h});
    // Set on each show, since the reused object would otherwise keep the place of the foreground
    // before it.
    pic.SetLocalPosition(row ? engine::Vec3{row->PosX, row->PosY, 0} : engine::Vec3{0, 0, 0});
    pic.SetLocalScale({1, 1, 1});
  }
  img->SetRaycastTarget(false);
}

// The object itself stays under its present parent, invisible at alpha 0, until the next Show
// gives it a texture and an alpha. The texture is taken off before the loader is released.
void FGManager::Remove() {
  if (engine::RawImage* img = m_FGImg.Get()) {
    img->SetTexture(nullptr);
    img->SetAlpha(0);
  }
  ReleaseLoader();
}

void FGManager::AddLoader(AssetFileLoader* loader, std::string_view abname) {
  if (loader == m_loader) {
    if (loader) loader->Release();  // the same shared loader: one reference is enough
    return;
  }
  // Worked out before m_abname is overwritten. When the new picture comes from the same bundle,
  // only the old loader is released and the bundle stays held for the new one; a different name
  // releases the old bundle as well.
  const bool sameBundle = m_loader && m_abname == abname;
  if (m_loader) {
    m_loader->Release();
    if (!sameBundle) BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::image, m_abname);
  }
  m_loader = loader;
  m_abname = std::string(abname);
}

void FGManager::ReleaseLoader() {
  // Makes a second call harmless: the pointer is cleared below, so the loader and its bundle are
  // released once.
  if (!m_loader) return;
  m_loader->Release();
  m_loader = nullptr;
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::image, m_abname);
  m_abname.clear();
}

}  // namespace avg
