#pragma once
// One cell of the back-log list (a component on each copy of the form's
// cell template). The list tells it which entry it shows
// ("ScrollCellIndex"); it asks the back-log for that entry, shows it
// (white when selected, grey otherwise) and forwards its tap, which selects
// the entry.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/story/backlog/UIHistoryItemData.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace avg {

class UIHistoryItem : public engine::Component {
 public:
  // The list's "ScrollCellIndex" reaches ScrollCellIndex (once per program).
  static void RegisterMessages();
  void Awake() override;
  // Finds the cell's parts and binds its tap.
  void Init();
  // The list's message: the cell now shows list position `idx`.
  void ScrollCellIndex(int idx);
  void SetData(const std::optional<UIHistoryItemData>& data);
  // The entry's absolute number, -1 without one.
  int GetDataIndex() const { return m_data ? m_data->Index : -1; }
  void OnBtnClick();
  void OnHistoryItemClickCallback(const UIHistoryItemData& data) { SetData(data); }
  const std::optional<UIHistoryItemData>& Data() const { return m_data; }

  engine::Ref<engine::GameObject> m_bg;
  engine::Ref<engine::Text> m_TextName;
  engine::Ref<engine::Text> m_TextContent;
  engine::Ref<engine::Text> m_SelectionContent;
  engine::Ref<engine::Button> m_BtnMask;
  engine::Ref<engine::GameObject> m_UpSign;
  engine::Ref<engine::GameObject> m_DownSign;

 private:
  std::optional<UIHistoryItemData> m_data;
  bool m_inited = false;
};

}  // namespace avg
