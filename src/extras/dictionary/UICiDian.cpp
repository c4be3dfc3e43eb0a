/*
 * Shows the glossary page held in `data`: Display and Redisplay both pass a copy to RefreshView,
 * which updates tabs, entry slots, slider and detail panel in that order. Collect has to run
 * first, since it finds the template's parts and creates the slots. Slider moves go out through
 * SliderChange to DictionarySystem, and a page shown in answer can enter RefreshView again while
 * an outer call is still running.
 */
#include "src/extras/dictionary/UICiDian.h"

#include <any>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Slider.h"
#include "engine/core/GameObject.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/core/GameRegistry.h"
#include "src/extras/ExtrasForms.h"
#include "src/extras/appreciate/ExtrasSound.h"
#include "src/extras/dictionary/DictionarySystem.h"
#include "src/ui/FormParts.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {
constexpr FormParts kParts{.missingChild = "[UICiDian] The template has no \"{0}\"",
                           .missingPart = "[UICiDian] \"{0}\" lacks the part the form needs"};
}  // namespace

UIFormShowMode UICiDian::GetFormShowMode() const {
  return AtTitle() ? UIFormShowMode::HideOther : UIFormShowMode::Normal;
}

void UICiDian::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_Type = UIFormType::Menu;
  engine::GameObject* root = transform();
  if (!root) return;
  Cdslider = engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(root, "Slider"));
  m_DicTypeViewModel = engine::Ref<engine::GameObject>(kParts.Child(root, "ButtonNumber/item"));
  m_DicTypeParent = engine::Ref<engine::GameObject>(kParts.Child(root, "ButtonNumber"));
  m_detailViewModel = std::make_unique<DictionaryDetailViewModel>(kParts.Child(root, "Content"));
  // Cleared first so that another Collect does not append a second set of slots. The child names
  // count from 1, so slot 0 is "CidianList/1" and slot 10 is "CidianList/11".
  m_DicSingleViewModelList.clear();
  for (std::int32_t i = 1; i <= m_MaxCount; ++i)
    m_DicSingleViewModelList.push_back(
        std::make_unique<DictionarySingleViewModel>(kParts.Child(root, "CidianList/" + std::to_string(i))));
  m_BtnReturn = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "back"));
  BindWithSound(m_BtnReturn.Get(), [] {
    if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UICiDian>();
  });
  if (engine::Slider* slider = Cdslider.Get())
    slider->OnValueChanged().AddListener([this](float value) { SliderChange(value); });
}

void UICiDian::Display() {
  BaseUIForm::Display();
  // A copy: the refresh may show a newer page, which replaces `data`.
  if (const UIDictionaryViewData* view = std::any_cast<UIDictionaryViewData>(&data)) RefreshView(UIDictionaryViewData(*view));
}

void UICiDian::Redisplay() {
  BaseUIForm::Redisplay();
  if (const UIDictionaryViewData* view = std::any_cast<UIDictionaryViewData>(&data)) RefreshView(UIDictionaryViewData(*view));
}

void UICiDian::Hiding() { BaseUIForm::Hiding(); }

void UICiDian::RefreshView(const UIDictionaryViewData& view) {
  engine::GameObject* panel = m_detailViewModel ? m_detailViewModel->Transf() : nullptr;
  // The panel is hidden on each refresh and shown again further down only if the page carries
  // DetailViewdata, so a page without it closes an opened entry.
  if (panel && panel->ActiveSelf()) panel->SetActive(false);

  if (view.SingleDictionaryTypeDataList) {
    const std::vector<SingleDictionaryTypeData>& tabs = *view.SingleDictionaryTypeDataList;
    // Tabs are reused by position, and new ones are made only past the end of the list. With 3
    // tabs built and 5 records, records 0 to 2 refill those tabs and records 3 and 4 get new
    // copies of the template tab.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      if (i < m_DicTypeViewModelList.size()) {
        m_DicTypeViewModelList[i]->SetData(tabs[i]);
        continue;
      }
      engine::GameObject* model = m_DicTypeViewModel.Get();
      engine::GameObject* parent = m_DicTypeParent.Get();
      // Without the template tab or its parent no further tab can be made, so only this loop ends;
      // the slots and the detail panel are still filled.
      if (!model || !parent) break;
      engine::GameObject* tab = engine::GameObject::Instantiate(*model, parent);
      if (!tab) break;
      tab->SetLocalScale({1, 1, 1});
      tab->SetActive(true);
      m_DicTypeViewModelList.push_back(std::make_unique<DictionaryTypeViewModel>(tab));
      m_DicTypeViewModelList.back()->SetData(tabs[i]);
    }
  }

  if (view.SingleDictionaryDataList) {
    const std::vector<SingleDictionaryData>& entries = *view.SingleDictionaryDataList;
    // The loop runs over the slots, not the entries, so a slot past the last entry is given
    // nullopt instead of keeping an old entry. With 4 entries, slots 0 to 3 get data and slots 4
    // to 10 get nullopt.
    for (std::size_t i = 0; i < m_DicSingleViewModelList.size(); ++i)
      m_DicSingleViewModelList[i]->SetData(i < entries.size() ? std::optional<SingleDictionaryData>(entries[i])
                                                              : std::nullopt);
    if (engine::Slider* slider = Cdslider.Get()) {
      // The maximum is the number of steps the window can shift: 30 entries over 11 slots give 19.
      // With 11 entries or fewer they all fit, and the slider is hidden.
      if (view.MaxListCount > m_MaxCount) {
        if (!slider->Owner().ActiveSelf()) slider->Owner().SetActive(true);
        // Setting the range or the value may move the slider, whose event
        // shows the window again; a value already shown raises none, so the
        // nesting ends.
        slider->SetMaxValue(static_cast<float>(view.MaxListCount - m_MaxCount));
        slider->SetValue(static_cast<float>(view.CurSilderNumber));
      } else {
        slider->Owner().SetActive(false);
      }
    }
  }

  if (view.DetailViewdata && m_detailViewModel) {
    if (panel) panel->SetActive(true);
    if (AssetFileLoader* loader = m_detailViewModel->SetData(*view.DetailViewdata)) {
      // The loader goes to UIComponent under this form's type; without a UIComponent nobody would
      // take it over, so it is released here.
      if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->AddAssetFileLoader<UICiDian>(loader);
      else loader->Release();
    }
  }
}

void UICiDian::SliderChange(float value) {
  if (DictionarySystem* glossary = GameRegistry::Get<DictionarySystem>()) glossary->OnSliderValueChange(value);
}

}  // namespace avg
