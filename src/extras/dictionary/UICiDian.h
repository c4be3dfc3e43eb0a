#pragma once
// The glossary screen: one tab per type (copied from the template's tab),
// eleven entry slots, a slider that moves the window when a type has more
// entries than slots, and the detail panel of an opened entry. It shows the
// pages the glossary hands it and forwards the taps.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/extras/dictionary/DictionaryData.h"
#include "src/extras/dictionary/DictionaryDetailViewModel.h"
#include "src/extras/dictionary/DictionarySingleViewModel.h"
#include "src/extras/dictionary/DictionaryTypeViewModel.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Slider;
}  // namespace engine

namespace avg {

class UICiDian : public BaseUIForm {
 public:
  // Over the title it is the only screen; in the story it opens over the menu.
  UIFormShowMode GetFormShowMode() const override;
  std::optional<std::vector<std::string>> GetPreLoadList() const override { return _preloadlist; }
  void Collect() override;
  void Display() override;
  void Hiding() override;
  void Redisplay() override;

  void RefreshView(const UIDictionaryViewData& view);
  void SliderChange(float value);

  const std::vector<std::unique_ptr<DictionarySingleViewModel>>& Slots() const { return m_DicSingleViewModelList; }
  const std::vector<std::unique_ptr<DictionaryTypeViewModel>>& Tabs() const { return m_DicTypeViewModelList; }
  const DictionaryDetailViewModel* Detail() const { return m_detailViewModel.get(); }
  engine::Slider* Slider() const { return Cdslider.Get(); }

 private:
  std::int32_t m_MaxCount = 11;
  std::unique_ptr<DictionaryDetailViewModel> m_detailViewModel;
  std::vector<std::unique_ptr<DictionarySingleViewModel>> m_DicSingleViewModelList;
  std::vector<std::unique_ptr<DictionaryTypeViewModel>> m_DicTypeViewModelList;
  engine::Ref<engine::GameObject> m_DicTypeViewModel;
  engine::Ref<engine::GameObject> m_DicTypeParent;
  engine::Ref<engine::Button> m_BtnReturn;
  engine::Ref<engine::Slider> Cdslider;
  std::vector<std::string> _preloadlist{"image/ui/dic/icon"};
};

}  // namespace avg
