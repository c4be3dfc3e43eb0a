#pragma once
// The fifteen layer nodes of the stage under "layerMgr", one per
// BackCanvasLayer value, to which characters, cut-ins, masks and layered
// pictures are parented. Higher values lie further back: the nodes are made
// in descending value order, so the first sibling (drawn first) is the back.
#include <array>
#include <cstdint>
#include <map>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace avg {

enum class BackCanvasLayer : std::int32_t {
  ZPOS_MAX_BACK = 2001,
  ZPOS_BACK1 = 5,
  ZPOS_BACK2 = 4,
  ZPOS_BACK3 = 3,
  ZPOS_BACK4 = 2,
  ZPOS_BACK5 = 1,
  ZPOS_ZERO = 0,
  ZPOS_FORE1 = -1,
  ZPOS_FORE2 = -2,
  ZPOS_FORE3 = -3,
  ZPOS_FORE4 = -4,
  ZPOS_FORE5 = -5,
  ZPOS_MAX_FORE = -2001,
  ZPOS_WIN = -20000,
  ZPOS_FULLMAX_FORE = -35000,
};

// Every layer value with its node name, back to front.
struct BackCanvasLayerInfo {
  BackCanvasLayer value;
  std::string_view name;
};
const std::array<BackCanvasLayerInfo, 15>& BackCanvasLayers();
// The node name of a layer value; "" for a value that names no layer.
std::string_view BackCanvasLayerName(int value);

class BackLayerManager {
 public:
  // No parent node: no "layerMgr" and no layers; every lookup gives null.
  BackLayerManager() = default;
  // Makes "layerMgr" under `parent` and the fifteen layer nodes under it.
  explicit BackLayerManager(engine::GameObject* parent);

  engine::GameObject* BLTransf() const { return m_BLTransf.Get(); }
  // The node of a BackCanvasLayer value; null for any other value.
  engine::GameObject* GetLayer(int index) const;

 private:
  engine::Ref<engine::GameObject> m_BLTransf;
  std::map<int, engine::Ref<engine::GameObject>> m_LayerTransfDic;
};

}  // namespace avg
