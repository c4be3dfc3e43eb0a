#pragma once
// One entry slot of the glossary screen: its name (or the locked mark), its
// new mark, and a tap that opens the entry.
#include <optional>

#include "engine/core/Ref.h"
#include "src/extras/dictionary/DictionaryData.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace avg {

class DictionarySingleViewModel {
 public:
  // Binds the slot's text and button and its child "new".
  explicit DictionarySingleViewModel(engine::GameObject* slot);
  // Shows the record; none hides the slot.
  void SetData(const std::optional<SingleDictionaryData>& data);
  void OnDicBtnClick();

  engine::GameObject* Transf() const { return m_Transf.Get(); }
  engine::Text* NameText() const { return m_DicNameText.Get(); }
  engine::GameObject* NewMark() const { return m_NewTransf.Get(); }
  const std::optional<SingleDictionaryData>& Data() const { return m_data; }

 private:
  engine::Ref<engine::GameObject> m_Transf;
  engine::Ref<engine::Text> m_DicNameText;
  engine::Ref<engine::Button> m_DicBtnClick;
  engine::Ref<engine::GameObject> m_NewTransf;
  std::optional<SingleDictionaryData> m_data;
};

}  // namespace avg
