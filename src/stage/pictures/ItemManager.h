#pragma once
// The item picture of the back canvas: one picture ("item", adopted from the
// scene) on its node "itemMgr", which moves into a stage layer while an item
// is shown and back under the stage root when it goes. It keeps the shown
// item's loader and bundle and gives them back when the item is replaced or
// removed.
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace avg {

class AssetFileLoader;

class ItemManager {
 public:
  // Without a parent (no back canvas) there is no node and no picture.
  ItemManager() = default;
  // Makes "itemMgr" under `parent` and moves `item` (may be null) under it.
  ItemManager(engine::GameObject* parent, engine::GameObject* item);
  ~ItemManager();
  ItemManager(const ItemManager&) = delete;
  ItemManager& operator=(const ItemManager&) = delete;

  engine::GameObject* ItemTransf() const { return m_ItemTransf.Get(); }
  engine::GameObject* ItemImgTransf() const;
  engine::RawImage* ItemImg() const { return m_ItemImg.Get(); }

  // Shows the item at (posx, posy) with its size (0: the texture's), then
  // moves "itemMgr" into the layer node of `layer` (kept where it is when
  // the value names no layer).
  void Execute(std::shared_ptr<engine::Texture> tex, float alpha, float posx, float posy, float width, float height,
               float layer);
  // Clears the picture, puts "itemMgr" back under the stage root and gives
  // the loader and bundle back.
  void Remove();
  void ReleaseAllItemLoader();
  // The shown item's bundle and loader; a different one held before is
  // given back first (a second item never leaks the first one's).
  void AddABName(std::string_view abname);
  void AddItemLoader(AssetFileLoader* loader);
  bool HasLoader() const { return _itemLoader != nullptr; }

  // True from the moment an item is queued until a script removes it.
  bool ItemShow = false;

 private:
  void RemoveABLoader();

  engine::Ref<engine::GameObject> m_ItemTransf;
  engine::Ref<engine::RawImage> m_ItemImg;
  engine::Ref<engine::GameObject> m_Root;
  std::string _itemABName;
  AssetFileLoader* _itemLoader = nullptr;
  // The bundle the held loader was counted against (the name may be
  // replaced before its loader arrives).
  std::string m_loaderABName;
};

}  // namespace avg
