#pragma once
// The foreground picture of the back canvas: one picture ("fgimg", adopted
// from the scene) in front of the backgrounds, under "fgMgr" or in one of
// the stage layers. A new foreground replaces the shown one. The manager
// keeps the shown picture's loader and bundle and gives them back when the
// picture is replaced or removed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace avg {

class AssetFileLoader;

class FGManager {
 public:
  // Makes "fgMgr" under `parent` and moves `fgimg` (may be null) under it.
  FGManager(engine::GameObject* parent, engine::GameObject* fgimg);
  ~FGManager();
  FGManager(const FGManager&) = delete;
  FGManager& operator=(const FGManager&) = delete;

  engine::GameObject* FGTransf() const { return m_FGTransf.Get(); }
  engine::GameObject* FGImgTransf() const;
  engine::RawImage* FGImg() const { return m_FGImg.Get(); }

  // Shows the picture under "fgMgr".
  void Execute(std::shared_ptr<engine::Texture> tex, std::uint32_t imgid, float alpha);
  // Shows the picture in the stage layer node of `layer`; a value that names
  // no layer is logged and the picture stays under "fgMgr".
  void Execute(std::shared_ptr<engine::Texture> tex, int layer, std::uint32_t imgid, float alpha);
  // Clears the picture (no texture, alpha 0) and gives its loader back.
  void Remove();

  // The shown picture's loader and bundle; a different one held before is
  // given back first.
  void AddLoader(AssetFileLoader* loader, std::string_view abname);
  void ReleaseLoader();
  bool HasLoader() const { return m_loader != nullptr; }

 private:
  void Show(std::shared_ptr<engine::Texture> tex, engine::GameObject* parent, std::uint32_t imgid, float alpha);

  engine::Ref<engine::GameObject> m_FGTransf;
  engine::Ref<engine::RawImage> m_FGImg;
  AssetFileLoader* m_loader = nullptr;
  std::string m_abname;
};

}  // namespace avg
