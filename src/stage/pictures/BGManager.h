#pragma once
// The background group of the back canvas ("bgMgr"): every shown background
// is one pooled object under its seed, so an old and a new background can be
// on the stage together while they cross-fade. It counts how many seeds use
// each picture bundle and gives a bundle back when its last user goes, and
// keeps the show arguments of the current and the previous background for
// the background camera.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace avg {

class AssetFileLoader;

// Where a shown background sits, for the background camera.
struct BGCameraShowArgs {
  float PosX = 0;
  float PosY = 0;
  float RealPosX = 0;
  float RealPosY = 0;
  float RealSizeX = 0;
  float RealSizeY = 0;
  std::int32_t BGSeed = 0;
};

class BGManager {
 public:
  // Makes "bgMgr" under `parent` (position 0, scale 1).
  explicit BGManager(engine::GameObject* parent);
  ~BGManager();
  BGManager(const BGManager&) = delete;
  BGManager& operator=(const BGManager&) = delete;

  engine::GameObject* BGTransf() const { return m_BGTransf.Get(); }
  // Nothing ever assigns the current picture here; kept for its callers.
  engine::GameObject* BGImgTransf() const { return nullptr; }

  void IdentitySeed() { ++BGSeed; }
  void ResetIdentity();

  // Shows the background of `seed` (its pooled object becomes the last child
  // of "bgMgr", drawn over earlier ones). Without a texture the object is
  // registered and shown as it was, and the seeds move on, but nothing else
  // changes.
  void Execute(int seed, std::shared_ptr<engine::Texture> tex, float alpha, float posx, float posy, float width,
               float height, float rotatex, float rotatey, std::uint32_t imgid, float sizerate);

  bool isHasImgByName(int seed) const;
  // The picture object ("bg") of a shown seed, or null.
  engine::GameObject* GetImgTransfByName(int seed) const;
  engine::RawImage* GetImg(int seed) const;

  // One background back to the pool with its loader and bundle count.
  void RemoveBG(int seed);
  // Every background, loader and count; the seeds start again.
  void RemoveAllBG();

  // The seed's loader; a different loader already held for the seed is
  // released first, so a rebuilt seed never keeps its old one.
  void AddBGLoader(int seed, AssetFileLoader* loader);
  // Counts the seed as a user of the bundle (once per seed); a seed that
  // counted another bundle gives that count back.
  void AddBGABRef(int seed, std::string_view abname);
  void RemoveBGLoader(int seed);
  void ReleaseAllBGLoader();

  // Users counted for a bundle (0 when none).
  int BundleUsers(std::string_view abname) const;
  std::size_t ShownCount() const { return m_ImgDic.size(); }

  int CurBGSeed = -1;
  int PreBGSeed = -2;
  int BGSeed = 0;
  // Base position and size the background pan adds to.
  float PosX = 0, PosY = 0, SizeX = 0, SizeY = 0;
  BGCameraShowArgs CurBGShowArgs;
  BGCameraShowArgs PreBGShowArgs;

 private:
  void LowerBundleCount(const std::string& abname);

  engine::Ref<engine::GameObject> m_BGTransf;
  std::map<int, engine::Ref<engine::RawImage>> m_ImgDic;
  std::map<int, AssetFileLoader*> m_BGABLoaderDic;
  std::map<std::string, int, std::less<>> m_BGABRefCountDic;
  std::map<int, std::string> m_BGABConvertDic;
};

}  // namespace avg
