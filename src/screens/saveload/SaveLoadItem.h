#pragma once
// One cell of the save and load list (a component on each copy of the
// form's cell template). The list tells it which entry it shows
// ("ScrollCellIndex"); it asks the system for that entry's record, shows
// it, and forwards its click: a load cell loads, a save cell saves (asking
// before overwriting) and shows the new save at once.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/screens/saveload/SaveLoadItemData.h"
#include "src/screens/saveload/SaveLoadSingleItemModel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace avg {

class SaveLoadItem : public engine::Component {
 public:
  // The list's "ScrollCellIndex" reaches ScrollCellIndex (once per program).
  static void RegisterMessages();
  // Finds the cell's parts and binds its click.
  void Awake() override;
  void Init();
  // The list's message: the cell now shows entry `idx`.
  void ScrollCellIndex(int idx);
  void SetData(const SaveLoadItemData& data);
  void OnBtnClick();
  void OnSaveItemClickCallback(const SaveLoadItemData& itemdata);
  // The record's slot index, or -1 without a record.
  int GetDataIndex() const { return m_model.ItemData ? m_model.ItemData->Index : -1; }
  const std::optional<SaveLoadItemData>& Data() const { return m_model.ItemData; }
  // The entry index the list gave last (-1 before it gave one).
  int ItemIndex() const { return m_model.Index; }
  const SaveLoadSingleItemModel& Model() const { return m_model; }

  // 0 save cell, 1 load cell; copied with the template.
  int DataType = 0;

  engine::Ref<engine::Image> m_Icon;
  engine::Ref<engine::Image> m_BG;
  engine::Ref<engine::Text> m_Content;
  engine::Ref<engine::Button> m_BtnClick;

 private:
  // The entry and its record; a copy of the template starts without either.
  SaveLoadSingleItemModel m_model;
  bool m_inited = false;
};

}  // namespace avg
