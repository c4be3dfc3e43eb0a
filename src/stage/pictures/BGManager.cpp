/*
 * Shows backgrounds on pooled objects and tracks, by seed, the picture, the loader and the bundle
 * each one uses. The loader and the bundle may be registered before Execute shows the picture, so
 * a seed can be in those maps without being in m_ImgDic. For each bundle the count equals the
 * number of seeds that name it in m_BGABConvertDic; the methods that add or remove a seed change
 * both maps together. RemoveBG undoes one shown seed, RemoveAllBG also clears those never shown.
 */
#include "src/stage/pictures/BGManager.h"

#include <vector>

#include "engine/core/Format.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/assets/tables/S_ImageResource_DB.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/camera/CameraManager.h"
#include "src/stage/camera/CameraSystem.h"
#include "src/stage/pictures/BGPoolSystem.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/StageActions.h"

namespace avg {

namespace {

BGPoolSystem* Pool() {
  return GameRegistry::Get<BGPoolSystem>();
}

}  // namespace

BGManager::BGManager(engine::GameObject* parent) {
  engine::GameObject* node = engine::GameObject::Create("bgMgr", parent);
  node->SetLocalPosition({0, 0, 0});
  node->SetLocalEuler({0, 0, 0});
  node->SetLocalScale({1, 1, 1});
  m_BGTransf = engine::Ref<engine::GameObject>(node);
}

// The loader pools end with the main scene and dispose every loader
// themselves, possibly before this: nothing is given back here.
BGManager::~BGManager() = default;

// The start values -1 and -2 differ from each other, so the current and the previous seed do not
// look like the same background before anything is shown.
void BGManager::ResetIdentity() {
  CurBGSeed = -1;
  PreBGSeed = -2;
  BGSeed = 0;
}

void BGManager::Execute(int seed, std::shared_ptr<engine::Texture> tex, float alpha, float posx, float posy,
                        float width, float height, float rotatex, float rotatey, std::uint32_t imgid, float sizerate) {
  BGPoolSystem* pool = Pool();
  engine::GameObject* obj = pool ? pool->GetBGObj(seed) : nullptr;
  if (!obj) return;
  obj->SetParent(m_BGTransf.Get(), false);
  obj->SetAsLastSibling();
  obj->SetLocalScale({1, 1, 1});
  obj->SetAnchoredPosition({0, 0});
  obj->SetActive(true);

  engine::GameObject* bg = obj->FindChild("bg");
  engine::RawImage* img = bg ? bg->GetComponent<engine::RawImage>() : nullptr;
  if (!img) {
    Log::Plain::Error(engine::Format("[BGManager] the background object of seed {0} has no picture child \"bg\"", seed));
    return;
  }
  m_ImgDic[seed] = engine::Ref<engine::RawImage>(img);

  // The shift comes before any new value is written, or the previous arguments would already hold
  // the new position. From the start, showing seed 7 and then 8 gives current/previous 7/-1 and
  // then 8/7.
  PreBGShowArgs = CurBGShowArgs;
  PreBGSeed = CurBGSeed;
  CurBGSeed = seed;

  if (tex) {
    engine::Color c = img->GetColor();
    c.a = alpha;
    img->SetColor(c);
    // A width of 0 with a 1920 wide texture and a sizerate of 0.5 gives 960; a width of 800 with
    // 1.5 gives 1200. Both sizes are read before tex is moved away below.
    const float w = (width == 0 ? static_cast<float>(tex->Width()) : width) * sizerate;
    const float h = (height == 0 ? static_cast<float>(tex->Height()) : height) * sizerate;
    img->SetTexture(std::move(tex));
    bg->SetSizeDelta({w, h});
    bg->SetLocalPosition({posx, posy, 0});
    CurBGShowArgs.PosX = posx;
    CurBGShowArgs.PosY = posy;
    bg->SetLocalScale({1, 1, 1});
    // 1 means unturned: a rotatex of 3 gives (3 - 1) x 90 = 180 degrees about the vertical axis.
    // The two values are crossed because the first angle turns about the horizontal axis.
    bg->SetLocalEuler({(rotatey - 1) * 90.0f, (rotatex - 1) * 90.0f, 0});

    // Every new background cancels the main camera's offset and zoom.
    if (BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>()) canvas->ResetCanvasPlacement();
    // The recorded camera command goes with the reset, so a replay of the record does not bring
    // the old offset back.
    StageRecord::Remove(ENUM_SAVE_COMMAND::MainCamera);

    if (DB_Manager* db = GameRegistry::Get<DB_Manager>()) {
      if (const S_ImageResource_DB* row = db->ImageResourceDB.GetData(imgid)) {
        CurBGShowArgs.RealSizeX = row->RealSizeWidth;
        CurBGShowArgs.RealSizeY = row->RealSizeHeght;
        CurBGShowArgs.RealPosX = row->PosX;
        CurBGShowArgs.RealPosY = row->PosY;
      }
    }
    // The seeds are written into both sets explicitly: on the first show the copied set still
    // holds its default 0, while PreBGSeed is -1.
    CurBGShowArgs.BGSeed = CurBGSeed;
    PreBGShowArgs.BGSeed = PreBGSeed;
    if (CameraManager* cameras = GameRegistry::Get<CameraManager>())
      if (BGCameraSystem* camera = cameras->BGCameraSystem()) camera->UpdateBGShowArgs(PreBGShowArgs, CurBGShowArgs);
  }
  img->SetRaycastTarget(false);
}

bool BGManager::isHasImgByName(int seed) const {
  auto it = m_ImgDic.find(seed);
  // An entry alone is not enough, since its object may have been destroyed and the reference left
  // empty.
  return it != m_ImgDic.end() && it->second.Get();
}

engine::RawImage* BGManager::GetImg(int seed) const {
  auto it = m_ImgDic.find(seed);
  return it == m_ImgDic.end() ? nullptr : it->second.Get();
}

engine::GameObject* BGManager::GetImgTransfByName(int seed) const {
  engine::RawImage* img = GetImg(seed);
  return img ? &img->Owner() : nullptr;
}

// Works on shown seeds only; one that was merely counted by a preload stays as it is until its
// count is moved or cleared elsewhere.
void BGManager::RemoveBG(int seed) {
  if (!m_ImgDic.count(seed)) return;
  if (BGPoolSystem* pool = Pool()) pool->DeleteBGObj(std::to_string(seed));
  m_ImgDic.erase(seed);
  RemoveBGLoader(seed);
}

void BGManager::RemoveAllBG() {
  std::vector<int> seeds;
  for (const auto& [seed, img] : m_ImgDic) seeds.push_back(seed);
  for (int seed : seeds) {
    if (BGPoolSystem* pool = Pool()) pool->DeleteBGObj(std::to_string(seed));
    RemoveBGLoader(seed);
  }
  m_ImgDic.clear();
  // RemoveBGLoader has already taken out the loaders of shown seeds; those left belong to pictures
  // that were requested but never shown.
  for (auto& [seed, loader] : m_BGABLoaderDic)
    if (loader) loader->Release();
  m_BGABLoaderDic.clear();
  // Seeds counted by a preload whose background was never shown.
  std::vector<std::string> counted;
  for (const auto& [seed, abname] : m_BGABConvertDic) counted.push_back(abname);
  m_BGABConvertDic.clear();
  for (const std::string& abname : counted) LowerBundleCount(abname);
  for (const auto& [abname, count] : m_BGABRefCountDic) BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::image, abname);
  m_BGABRefCountDic.clear();
  ResetIdentity();
}

// Takes over one reference from the caller: on each path it is either stored or released here, so
// the caller must not release it again.
void BGManager::AddBGLoader(int seed, AssetFileLoader* loader) {
  auto it = m_BGABLoaderDic.find(seed);
  if (it != m_BGABLoaderDic.end()) {
    if (it->second == loader) {
      // The same shared loader again: the caller's new reference is one too many.
      if (loader) loader->Release();
      return;
    }
    if (it->second) it->second->Release();
    it->second = loader;
    return;
  }
  m_BGABLoaderDic[seed] = loader;
}

void BGManager::AddBGABRef(int seed, std::string_view abname) {
  auto it = m_BGABConvertDic.find(seed);
  if (it != m_BGABConvertDic.end()) {
    if (it->second == abname) return;  // one count per seed
    std::string old = std::move(it->second);
    it->second = std::string(abname);
    // Moving seed 7 from bundle "a", used by it alone, to "b" raises "b" to 1 and then drops "a"
    // to 0, which releases it.
    ++m_BGABRefCountDic[std::string(abname)];
    LowerBundleCount(old);
    return;
  }
  m_BGABConvertDic[seed] = std::string(abname);
  ++m_BGABRefCountDic[std::string(abname)];
}

void BGManager::RemoveBGLoader(int seed) {
  if (auto it = m_BGABLoaderDic.find(seed); it != m_BGABLoaderDic.end()) {
    if (it->second) it->second->Release();
    m_BGABLoaderDic.erase(it);
  }
  if (auto it = m_BGABConvertDic.find(seed); it != m_BGABConvertDic.end()) {
    // The name is taken out before the erase, which destroys the string it came from.
    std::string abname = std::move(it->second);
    m_BGABConvertDic.erase(it);
    LowerBundleCount(abname);
  }
}

// Two users falling to one only lowers the number; the last one removes the entry and releases the
// bundle. The erase destroys the map's key, so `abname` must not refer to it; the callers pass
// strings of their own.
void BGManager::LowerBundleCount(const std::string& abname) {
  auto it = m_BGABRefCountDic.find(abname);
  if (it == m_BGABRefCountDic.end()) return;
  if (--it->second > 0) return;
  m_BGABRefCountDic.erase(it);
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::image, abname);
}

void BGManager::ReleaseAllBGLoader() {
  for (const auto& [seed, abname] : m_BGABConvertDic) BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::image, abname);
  m_BGABConvertDic.clear();
  m_BGABRefCountDic.clear();
}

int BGManager::BundleUsers(std::string_view abname) const {
  auto it = m_BGABRefCountDic.find(abname);
  return it == m_BGABRefCountDic.end() ? 0 : it->second;
}

}  // namespace avg
