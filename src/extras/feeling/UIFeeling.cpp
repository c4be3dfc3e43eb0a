/*
 * Shows the bloom stage that belongs to the affection value in `data`. Collect stores the tree and
 * love objects in kStages order, so one index from StageOf selects both. Display and Redisplay go
 * through RefreshView, which switches the matching stage on and the others off.
 */
#include "src/extras/feeling/UIFeeling.h"

#include <string>

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "src/core/GameRegistry.h"
#include "src/extras/ExtrasForms.h"
#include "src/ui/FormParts.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

constexpr FormParts kParts{.missingChild = "[UIFeeling] The template has no \"{0}\""};
// The position in this list ties charas_[i] to names_[i], because Collect fills both arrays with
// the same index.
constexpr std::array<std::string_view, 12> kCharas = {"garv", "fenk", "wov",  "qirn", "cuve", "zub",
                                                      "vyx",  "wesp", "jom",  "qox",  "lusk", "tolv"};

}  // namespace

// Values 1 to 8 share a stage in pairs: 3 gives (3 + 1) / 2 = 2, and 4 gives 5 / 2, rounded down
// to 2 as well. Zero or less gives 0 and 9 or more gives 5, so the result stays a valid index into
// kStages for any input, and the addition cannot overflow.
int UIFeeling::StageOf(std::int32_t feeling) {
  if (feeling <= 0) return 0;
  if (feeling >= 9) return 5;
  return (feeling + 1) / 2;
}

void UIFeeling::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_Type = UIFormType::Menu;
  engine::GameObject* root = transform();
  if (!root) return;
  for (std::size_t i = 0; i < kCharas.size(); ++i) {
    charas_[i] = engine::Ref<engine::GameObject>(kParts.Child(root, "chara/" + std::string(kCharas[i]) + "/gudi"));
    names_[i] = engine::Ref<engine::GameObject>(kParts.Child(root, "name/" + std::string(kCharas[i])));
  }
  for (std::size_t i = 0; i < kStages.size(); ++i) {
    trees_[i] = engine::Ref<engine::GameObject>(kParts.Child(root, "tree/" + std::string(kStages[i])));
    loves_[i] = engine::Ref<engine::GameObject>(kParts.Child(root, "love/" + std::string(kStages[i])));
  }
  btnReturn = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "back"));
  BindWithSound(btnReturn.Get(), [] {
    if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UIFeeling>();
  });
}

void UIFeeling::Display() {
  BaseUIForm::Display();
  RefreshView(std::any_cast<UIFeelingViewModel>(&data));
}

void UIFeeling::Redisplay() {
  BaseUIForm::Redisplay();
  RefreshView(std::any_cast<UIFeelingViewModel>(&data));
}

void UIFeeling::RefreshView(const UIFeelingViewModel* view) {
  // Shown without a value, the form keeps what it showed.
  if (!view) return;
  const int stage = StageOf(view->Feeling);
  for (std::size_t i = 0; i < kStages.size(); ++i) {
    if (engine::GameObject* tree = trees_[i].Get()) tree->SetActive(static_cast<int>(i) == stage);
    if (engine::GameObject* love = loves_[i].Get()) love->SetActive(static_cast<int>(i) == stage);
  }
}

}  // namespace avg
