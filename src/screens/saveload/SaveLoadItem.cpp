#include "src/screens/saveload/SaveLoadItem.h"

#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/FormParts.h"

namespace avg {

namespace {

SaveLoadSystem* System() {
  return GameRegistry::Get<SaveLoadSystem>();
}

constexpr FormParts kParts{.missingChild = "[SaveLoadItem] The cell template has no \"{0}\" with its part"};

}  // namespace

void SaveLoadItem::RegisterMessages() {
  static const bool registered =
      (engine::Messages::Register<SaveLoadItem, int>("ScrollCellIndex", &SaveLoadItem::ScrollCellIndex), true);
  (void)registered;
}

void SaveLoadItem::Awake() {
  RegisterMessages();
  Init();
}

void SaveLoadItem::Init() {
  engine::GameObject& cell = Owner();
  m_Icon = engine::Ref<engine::Image>(kParts.Part<engine::Image>(&cell, "icon"));
  if (engine::GameObject* bg = cell.Find("BG")) m_BG = engine::Ref<engine::Image>(bg->GetComponent<engine::Image>());
  m_Content = engine::Ref<engine::Text>(kParts.Part<engine::Text>(&cell, "Content"));
  m_BtnClick = engine::Ref<engine::Button>(kParts.Part<engine::Button>(&cell, "BtnClick"));
  engine::Button* button = m_BtnClick.Get();
  if (!button) return;
  // Through the button's sound companion, so its sound plays after the click.
  ButtonSoundEffect* sound = button->Owner().GetComponent<ButtonSoundEffect>();
  if (!sound) sound = button->Owner().AddComponent<ButtonSoundEffect>();
  engine::Ref<SaveLoadItem> self(this);
  sound->AddBtnClick([self] {
    if (SaveLoadItem* item = self.Get()) item->OnBtnClick();
  });
}

void SaveLoadItem::ScrollCellIndex(int idx) {
  m_model.Index = idx;
  SaveLoadSystem* system = System();
  // Cells fill only while a form shows them (its icons are at hand).
  if (!system || !system->ConvertIconFunc) return;
  if (DataType == 0) {
    SetData(system->GetSaveItemData(idx));
  } else if (std::optional<SaveLoadItemData> data = system->GetLoadItemData(idx)) {
    SetData(*data);
  }
}

void SaveLoadItem::SetData(const SaveLoadItemData& data) {
  m_model.ItemData = data;
  // The record keeps the tabs between the number and the date; the font
  // has no glyph for a tab, so each shows as two spaces.
  if (engine::Text* text = m_Content.Get()) {
    std::string shown;
    shown.reserve(data.ContentStr.size() + 8);
    for (char c : data.ContentStr) {
      if (c == '\t') shown += "  ";
      else shown += c;
    }
    text->SetText(shown);
  }
  SaveLoadSystem* system = System();
  if (engine::Image* icon = m_Icon.Get()) {
    icon->SetSprite(system && system->ConvertIconFunc ? system->ConvertIconFunc(data.IconName) : nullptr);
    // Without a sprite the image would draw a plain square.
    icon->SetEnabled(icon->GetSprite() != nullptr);
  }
  // A save cell cannot be used while the play has no line to save.
  if (engine::Button* button = m_BtnClick.Get())
    button->SetInteractable(data.DataType != 0 || (system && system->CanSave()));
}

void SaveLoadItem::OnBtnClick() {
  if (!m_model.ItemData) return;
  SaveLoadSystem* system = System();
  if (!system) return;
  if (DataType == 1) {
    system->OnLoadClick(m_model.ItemData);
    return;
  }
  engine::Ref<SaveLoadItem> self(this);
  system->OnSaveClick(m_model.ItemData, m_model.Index, [self](const SaveLoadItemData& itemdata) {
    if (SaveLoadItem* item = self.Get()) item->OnSaveItemClickCallback(itemdata);
  });
}

void SaveLoadItem::OnSaveItemClickCallback(const SaveLoadItemData& itemdata) {
  // The save reaches the disk a frame or more after the click: by then the
  // list may have scrolled and this pooled cell show another slot.
  if (GetDataIndex() != itemdata.Index) return;
  SetData(itemdata);
}

}  // namespace avg
