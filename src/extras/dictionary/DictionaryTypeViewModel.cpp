/*
 * Drives one type tab: the constructor looks up the tab's parts once, SetData writes a record into
 * them, and a tap passes the TypeID of the last record to DictionarySystem. The tap reads m_data,
 * so it does nothing until SetData has run.
 */
#include "src/extras/dictionary/DictionaryTypeViewModel.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/core/GameRegistry.h"
#include "src/extras/ExtrasForms.h"
#include "src/extras/dictionary/DictionarySystem.h"
#include "src/ui/FormParts.h"

namespace avg {

namespace {
constexpr FormParts kParts{.missingChild = "[UICiDian] The type tab has no \"{0}\"",
                           .missingPart = "[UICiDian] The type tab's \"{0}\" lacks the part the form needs"};
}  // namespace

DictionaryTypeViewModel::DictionaryTypeViewModel(engine::GameObject* tab) : m_Transf(tab) {
  if (!tab) return;
  m_BtnType = engine::Ref<engine::Button>(tab->GetComponent<engine::Button>());
  m_TextTypeName = engine::Ref<engine::Text>(kParts.Part<engine::Text>(tab, "Text"));
  m_NewTransf = engine::Ref<engine::GameObject>(kParts.Child(tab, "new"));
  m_BGTransf = engine::Ref<engine::GameObject>(kParts.Child(tab, "bg"));
  // The listener captures this, so the view model must not move while the button can fire.
  // UICiDian holds each one by unique_ptr, so growth of its list leaves the address unchanged.
  BindWithSound(m_BtnType.Get(), [this] { OnDicTypeClick(); });
}

void DictionaryTypeViewModel::SetData(const SingleDictionaryTypeData& data) {
  m_data = data;
  if (engine::Text* text = m_TextTypeName.Get()) text->SetText(data.TypeName);
  if (engine::GameObject* mark = m_NewTransf.Get(); mark && mark->ActiveSelf() != data.TypeIsHaveNew)
    mark->SetActive(data.TypeIsHaveNew);
  if (engine::GameObject* look = m_BGTransf.Get()) look->SetActive(data.IsSelected);
}

void DictionaryTypeViewModel::OnDicTypeClick() {
  if (!m_data) return;
  if (DictionarySystem* glossary = GameRegistry::Get<DictionarySystem>()) glossary->OnDicTypeClick(m_data->TypeID);
}

}  // namespace avg
