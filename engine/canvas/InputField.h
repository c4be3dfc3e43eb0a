#pragma once
// A single-line text entry. A click selects it; while selected it takes the
// frame's typed UTF-8 text (engine::Input), Backspace removes the last
// character, Return (or selecting something else) ends the edit. The text
// component shows the text, the placeholder shows while it is empty.
#include <string>

#include "engine/canvas/CanvasEvent.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"

namespace engine {

class InputField : public Selectable, public PointerClickHandler {
 public:
  InputField() : onValueChanged_("InputField.onValueChanged"), onEndEdit_("InputField.onEndEdit") {}

  const std::string& GetText() const { return text_; }
  // Sets the text (cut to the character limit; line breaks removed) and
  // reports a change when it differs.
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
  // In code points; 0: no limit.
  int CharacterLimit() const { return limit_; }
  void SetCharacterLimit(int n);
  CanvasEvent<const std::string&>& OnValueChanged() { return onValueChanged_; }
  CanvasEvent<const std::string&>& OnEndEdit() { return onEndEdit_; }
  Text* TextComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* t);
  Graphic* Placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* g);
  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnCloned(const CloneMap& map) override;
  void OnPointerClick(PointerEventData& data) override;
  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;

 private:
  void Set(std::string text, bool notify);
  void Show();
  std::string text_;
  int limit_ = 0;
  bool focused_ = false;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  CanvasEvent<const std::string&> onValueChanged_;
  CanvasEvent<const std::string&> onEndEdit_;
};

}  // namespace engine
