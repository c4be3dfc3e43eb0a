#pragma once
// A self-contained affection form: one of six bloom stages of a tree and of
// a love emblem, by the affection value of its page data. Nothing opens it
// today; it shows a value whenever it is shown with one.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace avg {

struct UIFeelingViewModel {
  std::int32_t Feeling = 0;
};

class UIFeeling : public BaseUIForm {
 public:
  // The stages in bloom order; an object of each under "tree/" and "love/".
  static constexpr std::array<std::string_view, 6> kStages = {"kaihuaqian", "kaihua", "sanfen",
                                                              "wufen",      "bafen",  "mankai"};
  // The stage (index into kStages) of an affection value.
  static int StageOf(std::int32_t feeling);

  void Collect() override;
  void Display() override;
  void Hiding() override { BaseUIForm::Hiding(); }
  void Redisplay() override;
  void RefreshView(const UIFeelingViewModel* view);

  engine::GameObject* TreeStage(int i) const { return trees_[static_cast<std::size_t>(i)].Get(); }
  engine::GameObject* LoveStage(int i) const { return loves_[static_cast<std::size_t>(i)].Get(); }

 private:
  std::array<engine::Ref<engine::GameObject>, 12> charas_;
  std::array<engine::Ref<engine::GameObject>, 6> trees_;
  std::array<engine::Ref<engine::GameObject>, 6> loves_;
  std::array<engine::Ref<engine::GameObject>, 12> names_;
  engine::Ref<engine::Button> btnReturn;
};

}  // namespace avg
