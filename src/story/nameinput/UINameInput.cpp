/*
 * Connects the name form's widgets to NameInputSystem. Collect finds the parts by name and binds
 * them once; from then on each edit or tap becomes a call on the system. The system answers by
 * showing the form again with a NameInputViewModel, which Display and Redisplay pass to
 * RefreshView to fill the field and the tip line.
 */
#include "src/story/nameinput/UINameInput.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "src/story/nameinput/NameInputSystem.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/FormParts.h"

namespace avg {

namespace {

constexpr FormParts kParts{.missingChild = "[UINameInput] The template has no \"{0}\"",
                           .missingPart = "[UINameInput] \"{0}\" lacks the part the form needs"};

void BindWithSound(engine::Button* btn, std::function<void()> handler) {
  // A button missing from the template is passed over, so the rest of the form still works.
  if (!btn) return;
  ButtonSoundEffect* sound = btn->Owner().GetComponent<ButtonSoundEffect>();
  // The handler is attached through the sound component, so a button without one gets it here.
  if (!sound) sound = btn->Owner().AddComponent<ButtonSoundEffect>();
  sound->AddBtnClick(std::move(handler));
}

template <typename F>
void WithSystem(F&& f) {
  // Looked up at each event and not kept; without a system the edit or tap does nothing.
  if (NameInputSystem* names = NameInputSystem::Instance()) f(*names);
}

}  // namespace

void UINameInput::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_Type = UIFormType::Menu;
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  engine::GameObject* root = transform();
  if (!root) return;
  BtnSure = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "BtnSure"));
  BtnCancel = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "BtnReturn"));
  BtnPrefab = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "BtnPrefab"));
  TipText = engine::Ref<engine::Text>(kParts.Part<engine::Text>(root, "Tip"));
  InputFiledControl = engine::Ref<engine::InputField>(kParts.Part<engine::InputField>(root, "Name"));
  BindWithSound(BtnSure.Get(), [this] { OnBtnSureClick(); });
  BindWithSound(BtnCancel.Get(), [this] { OnBtnReturnClick(); });
  BindWithSound(BtnPrefab.Get(), [this] { OnBtnPrefabClick(); });
  if (engine::InputField* field = InputFiledControl.Get())
    field->OnValueChanged().AddListener([this](const std::string& name) { OnValueChanged(name); });
}

void UINameInput::Display() {
  BaseUIForm::Display();
  // The cast gives null when the page data is of another type or absent, and RefreshView then
  // leaves the field and the tip as they are.
  RefreshView(std::any_cast<NameInputViewModel>(&data));
}

void UINameInput::Redisplay() {
  BaseUIForm::Redisplay();
  RefreshView(std::any_cast<NameInputViewModel>(&data));
}

void UINameInput::RefreshView(const NameInputViewModel* view) {
  if (!view) return;
  if (engine::InputField* field = InputFiledControl.Get()) {
    // A write taken for an edit would call ChangeInputName, which shows the form again, which
    // writes the field again, and so on without end.
    m_refreshing = true;
    field->SetTextWithoutNotify(view->Name);
    m_refreshing = false;
  }
  // An empty tip clears the line, without the mark, so a tip lasts only until the next refresh.
  if (engine::Text* tip = TipText.Get()) tip->SetText(view->Tip.empty() ? std::string() : engine::Format("※{0}", view->Tip));
}

void UINameInput::OnValueChanged(const std::string& name) {
  if (m_refreshing) return;
  WithSystem([&](NameInputSystem& names) { names.ChangeInputName(name); });
}

void UINameInput::OnBtnPrefabClick() {
  WithSystem([](NameInputSystem& names) { names.PrefabName(); });
}

void UINameInput::OnBtnReturnClick() {
  WithSystem([](NameInputSystem& names) { names.ReturnMain(); });
}

void UINameInput::OnBtnSureClick() {
  WithSystem([](NameInputSystem& names) { names.SendName(); });
}

}  // namespace avg
