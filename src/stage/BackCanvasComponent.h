#pragma once
// The stage behind the text window (component on "GameComponents"). When it
// wakes it builds the stage tree under the scene's "AVGCanvas/BackCanvas":
//
//   BackCanvas / BcMgr / bgMgr     backgrounds, one pooled object per seed
//                      / fgMgr     the foreground picture ("fgimg")
//                      / itemMgr   the item picture ("item")
//                      / layerMgr  the fifteen layer nodes
//
// Later siblings draw over earlier ones; which of the groups is on top is
// recorded (AdjustLayer) so a loaded save rebuilds it. The script's picture
// calls turn picture names into table rows and queue a picture command and
// its fade tween into the pending batch.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "src/assets/tables/ENUM_IMAGE_TYPE.h"
#include "src/stage/pictures/BGManager.h"
#include "src/stage/BackLayerManager.h"
#include "src/stage/pictures/FGManager.h"
#include "src/stage/pictures/ItemManager.h"

namespace avg {

class AssetFileLoader;

enum class ENUM_BACKCANVAS_CHILD : std::int32_t { None = -1, BG = 0, FG = 1, LAYER = 2 };

class BackCanvasComponent : public engine::Component {
 public:
  BackCanvasComponent();
  ~BackCanvasComponent() override;

  // Builds the stage tree (once); without "AVGCanvas/BackCanvas" there are no
  // managers and the picture calls do nothing.
  void Awake() override;

  BGManager* BgMgr() const { return m_bgMgr.get(); }
  FGManager* FgMgr() const { return m_fgMgr.get(); }
  ItemManager* ItemMgr() const { return m_itemMgr.get(); }
  BackLayerManager* LayerMgr() const { return m_layerMgr.get(); }
  engine::GameObject* BaseTransf() const { return m_BaseTransform.Get(); }
  engine::GameObject* BackCanvasTransf() const { return m_backCanvasTransf.Get(); }
  // The node the main camera pans and zooms: the stage base. The back
  // canvas is drawn fitted to its camera wherever its own node stands, so
  // moving that node would show nothing.
  engine::GameObject* MainCameraTransf() const { return m_BaseTransform.Get(); }

  // The picture names of the scripts by kind, from the image table. Rows
  // whose asset or bundle name holds a "+", a blank or a colon are refused
  // with a log: the picture texts could not carry them.
  void InitData();
  // Clears the stage: backgrounds, foreground and item; the back canvas node
  // back at position 0 and scale 1.
  void Reset();
  // The back canvas node at position 0 and scale 1 (where a new background
  // puts the main camera back).
  void ResetCanvasPlacement();

  // ---- the script's calls
  void BGCreate(std::string_view bgname, float time, std::string_view args);
  void BGDelete(float time, bool imme, float delaytime);
  void BGMove(float time, float posx, float posy, float size, int tweentype);
  void BGUnlock(std::string_view bgname);
  void FGCreate(std::string_view fgname, float time);
  void FGCreate(std::string_view fgname, float time, int layer);
  void FGDelete(float time);
  void ItemCreate(std::string_view itemname, int layer, float time);
  // The item's fade-out text; empty while no item is shown.
  std::string GetItemDeleteStr(float time) const;
  // Neither clears the shown flag: the callers do.
  void ItemDelete(float time);

  // ---- what the picture commands and tweens call
  void BGSet(int seed, std::shared_ptr<engine::Texture> tex, float alpha, float posx, float posy, float width,
             float height, float rotatex, float rotatey, std::uint32_t imgid, float sizerate);
  void BGRemove(int seed);
  // A background that is being replaced: removed once the background shown
  // above it is fully opaque (at once when nothing newer was queued, and at
  // the latest after ten seconds), so the stage never shows through.
  void BGRemoveWhenCovered(int seed);
  void AddBGABRef(int seed, std::string_view abname);
  void AddBGLoader(int seed, AssetFileLoader* loader);
  void ReleaseAllBGLoader();
  void FGSet(std::shared_ptr<engine::Texture> tex, std::uint32_t imgid, float alpha);
  void FGSet(std::shared_ptr<engine::Texture> tex, int layer, std::uint32_t imgid, float alpha);
  void FGRemove();
  // Kept for the older picture calls: the foreground's bundle name is not
  // kept (AddFGFileLoader takes it with its loader), so this does nothing.
  void AddFGABName() {}
  void AddFGFileLoader(AssetFileLoader* loader, std::string_view abname);
  void ItemSet(std::shared_ptr<engine::Texture> tex, float alpha, float posx, float posy, float width, float height,
               float layer);
  void ItemRemove();
  void ReleaseAllItemLoader();
  void AddItemABName(std::string_view abname);
  void AddItemFileLoader(AssetFileLoader* loader);

  engine::GameObject* GetLayer(int layer) const;
  // Brings a child group to the top and records it (AdjustLayer).
  void UpdateChildLayer(int child);
  int CurTopChild = 0;

  // 1 once the last picture command's picture has loaded, 0 while it loads.
  int GetImgLoadCompleteState() const { return ImgLoadCompleteState; }
  void SetImgLoadCompleteState(int state) { ImgLoadCompleteState = state; }

  // The picture id of a script name of a kind; 0 when unknown.
  std::uint32_t ImageId(ENUM_IMAGE_TYPE type, std::string_view name) const;

  // A loaded save rebuilds the stage one command at a time, each picture as
  // soon as it has loaded; shown as it grows, a foreground or a character
  // would stand on black until the background is in. The stage (everything
  // under "BcMgr") is kept out of sight from HideUntilRestored until
  // ShowRestored is given the number it returned, or until a reset; a later
  // hide takes over, so an older number shows nothing.
  int HideUntilRestored();
  void ShowRestored(int hold);
  bool HiddenUntilRestored() const { return m_restoreHold != 0; }

 private:
  void SetStageShown(bool shown);
  bool CoveredOrAlone(int seed) const;
  void PollRemoval(int seed, double giveUp, int resetCount);

  std::unique_ptr<BGManager> m_bgMgr;
  std::unique_ptr<FGManager> m_fgMgr;
  std::unique_ptr<ItemManager> m_itemMgr;
  std::unique_ptr<BackLayerManager> m_layerMgr;
  engine::Ref<engine::GameObject> m_BaseTransform;
  engine::Ref<engine::GameObject> m_backCanvasTransf;
  std::map<ENUM_IMAGE_TYPE, std::map<std::string, std::uint32_t, std::less<>>> m_ImageConvertDic;
  int ImgLoadCompleteState = 0;
  bool m_built = false;
  int m_resetCount = 0;
  int m_restoreHold = 0;   // the hide in force; 0 while the stage shows
  int m_restoreHolds = 0;  // hides handed out
};

}  // namespace avg
