#pragma once
// One type tab of the glossary screen: its name, new mark and selected look.
#include <optional>

#include "engine/core/Ref.h"
#include "src/extras/dictionary/DictionaryData.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace avg {

class DictionaryTypeViewModel {
 public:
  // Binds the tab's button and its children "Text", "new" and "bg".
  explicit DictionaryTypeViewModel(engine::GameObject* tab);
  void SetData(const SingleDictionaryTypeData& data);
  void OnDicTypeClick();

  engine::GameObject* Transf() const { return m_Transf.Get(); }
  engine::Text* NameText() const { return m_TextTypeName.Get(); }
  engine::GameObject* NewMark() const { return m_NewTransf.Get(); }
  engine::GameObject* SelectedLook() const { return m_BGTransf.Get(); }
  const std::optional<SingleDictionaryTypeData>& Data() const { return m_data; }

 private:
  engine::Ref<engine::GameObject> m_Transf;
  engine::Ref<engine::Button> m_BtnType;
  engine::Ref<engine::Text> m_TextTypeName;
  engine::Ref<engine::GameObject> m_NewTransf;
  engine::Ref<engine::GameObject> m_BGTransf;
  std::optional<SingleDictionaryTypeData> m_data;
};

}  // namespace avg
