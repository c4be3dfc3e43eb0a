/*
 * Puts the translation of LanguageId on a label, when there is one, and resets I18NModule before
 * choosing its language.
 */
#include "src/ui/widgets/TextLanguage.h"

#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/assets/locale/I18NModule.h"

namespace avg {

void TextLanguage::SetText() {
  if (auto* label = Owner().GetComponent<engine::Text>()) label->SetText(I18NModule::Str(LanguageId));
}

void CxI18NHelper::Awake() {
  I18NModule::Reset();
  I18NModule::SetLang(_langName);
}

}  // namespace avg
