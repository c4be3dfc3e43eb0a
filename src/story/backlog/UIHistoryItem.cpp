/*
 * Draws one cell of a scrolling history list and sends its taps back to GameHistorySystem. Awake
 * finds the cell's parts and binds the button. After that, each ScrollCellIndex message fetches an
 * entry and passes it to SetData, which stores a copy and redraws the cell. A tap hands that
 * stored copy to the system together with a callback, and the callback ends in SetData again, so
 * scrolling and selecting share one drawing path.
 */
#include "src/story/backlog/UIHistoryItem.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/story/backlog/GameHistorySystem.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/FormParts.h"

namespace avg {

namespace {

GameHistorySystem* System() {
  return GameRegistry::Get<GameHistorySystem>();
}

constexpr FormParts kParts{.missingChild = "[UIHistoryItem] The cell template has no \"{0}\"",
                           .missingPart = "[UIHistoryItem] \"{0}\" lacks the part the cell needs"};

constexpr engine::Color kSelected = engine::Color::White();
constexpr engine::Color kUnselected{0.5f, 0.5f, 0.5f, 1.0f};

// Switches the object that holds the text, not the text alone; a null text is skipped, so a cell
// without that part still works.
void Show(engine::Text* text, bool on) {
  if (text) text->Owner().SetActive(on);
}

}  // namespace

void UIHistoryItem::RegisterMessages() {
  // The initializer of a function-local static runs once, so the first cell to wake registers the
  // message and later cells skip it. The comma expression only supplies a bool to store.
  static const bool registered =
      (engine::Messages::Register<UIHistoryItem, int>("ScrollCellIndex", &UIHistoryItem::ScrollCellIndex), true);
  (void)registered;
}

void UIHistoryItem::Awake() {
  RegisterMessages();
  Init();
}

void UIHistoryItem::Init() {
  // A second pass would add another click handler, and one tap would then be forwarded twice.
  if (m_inited) return;
  m_inited = true;
  engine::GameObject& cell = Owner();
  m_bg = engine::Ref<engine::GameObject>(kParts.Child(&cell, "bg"));
  m_TextName = engine::Ref<engine::Text>(kParts.Part<engine::Text>(&cell, "TextName"));
  m_TextContent = engine::Ref<engine::Text>(kParts.Part<engine::Text>(&cell, "TextContent"));
  m_SelectionContent = engine::Ref<engine::Text>(kParts.Part<engine::Text>(&cell, "SelectionContent"));
  m_BtnMask = engine::Ref<engine::Button>(kParts.Part<engine::Button>(&cell, "BtnMask"));
  m_UpSign = engine::Ref<engine::GameObject>(kParts.Child(&cell, "UpSign"));
  m_DownSign = engine::Ref<engine::GameObject>(kParts.Child(&cell, "DownSign"));
  engine::Button* button = m_BtnMask.Get();
  if (!button) return;
  ButtonSoundEffect* sound = button->Owner().GetComponent<ButtonSoundEffect>();
  if (!sound) sound = button->Owner().AddComponent<ButtonSoundEffect>();
  // The handler holds a Ref and looks the cell up at tap time, so a tap that finds no cell does
  // nothing.
  engine::Ref<UIHistoryItem> self(this);
  sound->AddBtnClick([self] {
    if (UIHistoryItem* item = self.Get()) item->OnBtnClick();
  });
}

void UIHistoryItem::ScrollCellIndex(int idx) {
  GameHistorySystem* system = System();
  if (!system) return;
  // When the system has no entry for this position, the cell keeps the entry and the look it had.
  if (std::optional<UIHistoryItemData> data = system->GetHistoryItemData(idx)) SetData(data);
}

// An empty value drops the stored entry, so GetDataIndex gives -1 and taps are ignored, but the
// texts are not redrawn.
void UIHistoryItem::SetData(const std::optional<UIHistoryItemData>& data) {
  m_data = data;
  if (!m_data) return;
  engine::Text* name = m_TextName.Get();
  engine::Text* content = m_TextContent.Get();
  engine::Text* selection = m_SelectionContent.Get();
  // The cell may have shown another type before, so all three texts go off first and the switch
  // turns on what this type uses: name and content for Text, the selection text alone for Review
  // and Selection.
  Show(name, false);
  Show(content, false);
  Show(selection, false);
  const engine::Color color = m_data->IsSelected ? kSelected : kUnselected;
  switch (m_data->DataType) {
    case ENUM_HISTORYDATA_TYPE::Review:
    case ENUM_HISTORYDATA_TYPE::Selection:
      if (engine::GameObject* bg = m_bg.Get()) bg->SetActive(true);
      if (selection) {
        selection->SetText(m_data->ContentText);
        selection->SetColor(color);
        Show(selection, true);
      }
      break;
    case ENUM_HISTORYDATA_TYPE::Text:
      if (engine::GameObject* bg = m_bg.Get()) bg->SetActive(true);
      if (content) {
        content->SetText(m_data->ContentText);
        content->SetColor(color);
        Show(content, true);
      }
      if (name) {
        name->SetText(m_data->NameText);
        name->SetColor(color);
        Show(name, true);
      }
      break;
  }
  if (engine::GameObject* up = m_UpSign.Get()) up->SetActive(false);
  if (engine::GameObject* down = m_DownSign.Get()) down->SetActive(false);
}

void UIHistoryItem::OnBtnClick() {
  if (!m_data) return;
  GameHistorySystem* system = System();
  if (!system) return;
  engine::Ref<UIHistoryItem> self(this);
  // The entry passed back replaces the stored one and recolours the cell, for example from grey to
  // white once IsSelected is set.
  system->OnHistoryItemClick(*m_data, [self](const UIHistoryItemData& data) {
    if (UIHistoryItem* item = self.Get()) item->OnHistoryItemClickCallback(data);
  });
}

}  // namespace avg
