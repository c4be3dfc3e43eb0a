/*
 * Holds the one table that pairs layer values with node names, and builds the stage's layer nodes
 * from it. The name lookup scans that table, while the constructor copies and sorts it, creates
 * one node per row and files each under its integer value. GetLayer then answers from that map, so
 * what it can find is fixed once construction ends.
 */
#include "src/stage/BackLayerManager.h"

#include <algorithm>
#include <vector>

namespace avg {

const std::array<BackCanvasLayerInfo, 15>& BackCanvasLayers() {
  static const std::array<BackCanvasLayerInfo, 15> layers = {{
      {BackCanvasLayer::ZPOS_MAX_BACK, "ZPOS_MAX_BACK"},
      {BackCanvasLayer::ZPOS_BACK1, "ZPOS_BACK1"},
      {BackCanvasLayer::ZPOS_BACK2, "ZPOS_BACK2"},
      {BackCanvasLayer::ZPOS_BACK3, "ZPOS_BACK3"},
      {BackCanvasLayer::ZPOS_BACK4, "ZPOS_BACK4"},
      {BackCanvasLayer::ZPOS_BACK5, "ZPOS_BACK5"},
      {BackCanvasLayer::ZPOS_ZERO, "ZPOS_ZERO"},
      {BackCanvasLayer::ZPOS_FORE1, "ZPOS_FORE1"},
      {BackCanvasLayer::ZPOS_FORE2, "ZPOS_FORE2"},
      {BackCanvasLayer::ZPOS_FORE3, "ZPOS_FORE3"},
      {BackCanvasLayer::ZPOS_FORE4, "ZPOS_FORE4"},
      {BackCanvasLayer::ZPOS_FORE5, "ZPOS_FORE5"},
      {BackCanvasLayer::ZPOS_MAX_FORE, "ZPOS_MAX_FORE"},
      {BackCanvasLayer::ZPOS_WIN, "ZPOS_WIN"},
      {BackCanvasLayer::ZPOS_FULLMAX_FORE, "ZPOS_FULLMAX_FORE"},
  }};
  return layers;
}

std::string_view BackCanvasLayerName(int value) {
  for (const auto& info : BackCanvasLayers())
    if (static_cast<int>(info.value) == value) return info.name;
  // A value between layers is not rounded to a neighbour: 5 gives "ZPOS_BACK1", but 6 matches no
  // row and gives an empty view.
  return {};
}

BackLayerManager::BackLayerManager(engine::GameObject* parent) {
  if (!parent) return;
  engine::GameObject* root = engine::GameObject::Create("layerMgr", parent);
  root->SetLocalPosition({0, 0, 0});
  root->SetLocalEuler({0, 0, 0});
  root->SetLocalScale({1, 1, 1});
  m_BLTransf = engine::Ref<engine::GameObject>(root);

  std::vector<BackCanvasLayerInfo> order(BackCanvasLayers().begin(), BackCanvasLayers().end());
  // Sibling order comes from this sort and not from the table's row order, so 2001 is created
  // first and -35000 last even if rows are moved.
  std::sort(order.begin(), order.end(), [](const BackCanvasLayerInfo& a, const BackCanvasLayerInfo& b) {
    return static_cast<int>(a.value) > static_cast<int>(b.value);
  });
  for (const BackCanvasLayerInfo& info : order) {
    engine::GameObject* node = engine::GameObject::Create(info.name, root);
    node->SetLocalPosition({0, 0, 0});
    node->SetLocalScale({1, 1, 1});
    m_LayerTransfDic[static_cast<int>(info.value)] = engine::Ref<engine::GameObject>(node);
  }
}

engine::GameObject* BackLayerManager::GetLayer(int index) const {
  // Uses find because operator[] would insert an entry for an unknown value and cannot be called
  // on a const map.
  auto it = m_LayerTransfDic.find(index);
  return it == m_LayerTransfDic.end() ? nullptr : it->second.Get();
}

}  // namespace avg
