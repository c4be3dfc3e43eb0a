/*
 * Shows one glossary record in a slot and sends a tap to DictionarySystem with that record's id.
 * The slot keeps a copy of the record, so the tap uses what was last set. The system answers by
 * showing a new page; nothing in the slot changes on the tap itself.
 */
#include "src/extras/dictionary/DictionarySingleViewModel.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/core/GameRegistry.h"
#include "src/extras/ExtrasForms.h"
#include "src/extras/dictionary/DictionarySystem.h"
#include "src/ui/FormParts.h"

namespace avg {

namespace {
constexpr FormParts kParts{.missingChild = "[UICiDian] The entry slot has no \"{0}\"",
                           .missingPart = "[UICiDian] The entry slot's \"{0}\" lacks the part the form needs"};
}  // namespace

DictionarySingleViewModel::DictionarySingleViewModel(engine::GameObject* slot) : m_Transf(slot) {
  if (!slot) return;
  m_DicNameText = engine::Ref<engine::Text>(slot->GetComponent<engine::Text>());
  m_DicBtnClick = engine::Ref<engine::Button>(slot->GetComponent<engine::Button>());
  m_NewTransf = engine::Ref<engine::GameObject>(kParts.Child(slot, "new"));
  BindWithSound(m_DicBtnClick.Get(), [this] { OnDicBtnClick(); });
}

void DictionarySingleViewModel::SetData(const std::optional<SingleDictionaryData>& data) {
  engine::GameObject* slot = m_Transf.Get();
  // Stored before the early return, so an emptied slot also forgets its old entry and a tap on it
  // does nothing.
  m_data = data;
  if (!data) {
    if (slot) slot->SetActive(false);
    return;
  }
  if (slot && !slot->ActiveSelf()) slot->SetActive(true);
  if (engine::Text* text = m_DicNameText.Get()) text->SetText(data->DicName);
  // The mark is switched only when its state differs from the record's.
  if (engine::GameObject* mark = m_NewTransf.Get(); mark && mark->ActiveSelf() != data->DicIsNew)
    mark->SetActive(data->DicIsNew);
}

void DictionarySingleViewModel::OnDicBtnClick() {
  if (!m_data) return;
  // Locked entries are passed on as well; OnSingleDicClick drops an id that is neither new nor
  // seen.
  if (DictionarySystem* glossary = GameRegistry::Get<DictionarySystem>()) glossary->OnSingleDicClick(m_data->DicID);
}

}  // namespace avg
