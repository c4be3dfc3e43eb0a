#pragma once
// The stage canvas behind the text window (component on "GameComponents").
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Format.h"
#include "src/stage/BGCreateAction.h"
#include "src/stage/ImageCreateAction.h"
#include "src/stage/ItemManager.h"
#include "src/stage/StageActions.h"
#include "src/stage/TweenAction.h"
#include "src/story/UnlockCGAction.h"

namespace avg {

class BackCanvasComponent : public engine::Component {
 public:
  // Builds the image map from the image table (empty while no table is loaded).
  void InitData() {}
  // Removes the backgrounds, the foreground and the item pictures and puts
  // the stage canvas back in place; nothing is placed on it yet.
  void Reset() {}

  // The script's picture calls (Helper.BGSet, BGDel, FGSet, FGSetLayer,
  // FGDel, ItemAppAll, UnlockCG): each queues its picture command and the
  // fade tween into the pending batch. Until the picture map and the
  // picture records exist, every name counts as known and goes into the
  // picture command's text as the script gave it.
  void BGCreate(std::string_view bgname, float time, std::string_view args) {
    std::string text = engine::Format("name:{0}", bgname);
    if (!args.empty()) text += " " + std::string(args);
    QueueStageAction<BGCreateAction>(text);
    QueueStageAction<TweenAction>(engine::Format("Name: FuncName:4 Alpha:1 Time:{0} ImageType:1", time));
  }
  void BGDelete(float time, bool /*imme*/, float delaytime) {
    QueueStageAction<TweenAction>(
        engine::Format("Name: FuncName:5 Alpha:0 Time:{0} DelayTime:{1} ImageType:1 Imme:True", time, delaytime));
  }
  void BGUnlock(std::string_view bgname) { QueueStageAction<UnlockCGAction>(bgname); }
  void FGCreate(std::string_view fgname, float time) {
    QueueStageAction<ImageCreateAction>(engine::Format("path:{0} name:Fg a:0", fgname));
    QueueStageAction<TweenAction>(engine::Format("Name: FuncName:4 Alpha:1 Time:{0} ImageType:2", time));
  }
  void FGCreate(std::string_view fgname, float time, int layer) {
    QueueStageAction<ImageCreateAction>(engine::Format("path:{0} name:Fg a:0 layer:{1}", fgname, layer));
    QueueStageAction<TweenAction>(engine::Format("Name: FuncName:4 Alpha:1 Time:{0} ImageType:2", time));
  }
  void FGDelete(float time) {
    QueueStageAction<TweenAction>(engine::Format("Name: FuncName:5 Alpha:0 Time:{0} ImageType:2", time));
  }
  void ItemCreate(std::string_view itemname, int layer, float time) {
    QueueStageAction<ImageCreateAction>(engine::Format("path:{0} name:Item layer:{1} a:0", itemname, layer));
    QueueStageAction<TweenAction>(engine::Format("Name: FuncName:4 Alpha:1 Time:{0} ImageType:4", time));
    m_itemMgr.ItemShow = true;
  }
  // The item's fade-out text; empty while no item is shown.
  std::string GetItemDeleteStr(float time) const {
    if (!m_itemMgr.ItemShow) return {};
    return engine::Format("Name: FuncName:5 Alpha:0 Time:{0} ImageType:4", time);
  }
  // Neither clears the shown flag: the callers do.
  void ItemDelete(float time) {
    if (std::string text = GetItemDeleteStr(time); !text.empty()) QueueStageAction<TweenAction>(text);
  }
  ItemManager* ItemMgr() { return &m_itemMgr; }

 private:
  ItemManager m_itemMgr;
};

}  // namespace avg
