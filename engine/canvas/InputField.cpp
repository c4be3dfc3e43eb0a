/*
 * Keeps one line of text and edits it at its end while focused. Set() and Update() both clean and
 * cut the text, store it, call Show() and only then notify, so listeners already see the new text.
 * Selection, clicks and disabling all go through ActivateInputField() and DeactivateInputField(),
 * which own focused_.
 */
#include "engine/canvas/InputField.h"

#include "engine/canvas/EventSystem.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Keeps what a single line may hold: no line breaks or other control characters.
std::string Clean(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    std::size_t n = Utf8CharLength(in, i);
    char32_t c = Utf8Decode(in, i);
    // A malformed byte decodes to U+FFFD and so is kept.
    if (c >= 0x20 && c != 0x7F) out.append(in.substr(i, n));
    i += n;
  }
  return out;
}

void CutTo(std::string& s, int limit) {
  if (limit <= 0) return;
  std::size_t count = 0, i = 0;
  // Counts characters, not bytes, so a multi-byte character is never split.
  while (i < s.size() && count < static_cast<std::size_t>(limit)) {
    i += Utf8CharLength(s, i);
    ++count;
  }
  s.erase(i);
}

}  // namespace

void InputField::Set(std::string text, bool notify) {
  text = Clean(text);
  CutTo(text, limit_);
  if (text == text_) return;
  text_ = std::move(text);
  Show();
  if (notify) onValueChanged_.Invoke(text_);
}

void InputField::SetCharacterLimit(int n) {
  limit_ = n < 0 ? 0 : n;
  // Cuts a copy, so Set() can still compare with the old text and notify only if it got shorter.
  std::string cut = text_;
  CutTo(cut, limit_);
  Set(std::move(cut), true);
}

void InputField::SetTextComponent(Text* t) {
  textComponent_ = t;
  Show();
}

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_ = g;
  Show();
}

void InputField::Show() {
  if (Text* t = textComponent_.Get()) t->SetText(text_);
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  // Set before selecting, so an OnSelect() that leads back here returns at once.
  focused_ = true;
  if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelected() != OwnerPtr()) es->SetSelected(OwnerPtr());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates again does not end the edit twice.
  focused_ = false;
  onEndEdit_.Invoke(text_);
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  std::string next = text_;
  const std::string& typed = Input::InputString();
  if (!typed.empty()) next += Clean(typed);
  // Runs after the typed text is added, so in a shared frame it removes the last typed character.
  if (Input::GetKeyDown(KeyCode::Backspace)) Utf8PopBack(next);
  CutTo(next, limit_);
  if (next != text_) {
    text_ = std::move(next);
    Show();
    onValueChanged_.Invoke(text_);
  }
  // Handled last, so the end-of-edit event carries this frame's typing.
  if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  Show();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  textComponent_ = map.Map(textComponent_);
  placeholder_ = map.Map(placeholder_);
  // The copy does not inherit an edit in progress.
  focused_ = false;
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& data) {
  Selectable::OnSelect(data);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
  DeactivateInputField();
  Selectable::OnDeselect(data);
}

}  // namespace engine
