/*
 * Fills the music gallery's form from the view record held in `data` and passes the player's input
 * on to AppreciateMusicSystem. Collect has to bind the template's parts first; Display and
 * Redisplay then push the record through RefreshView, which sets the slider, the slots, the
 * highlight and the picture. The handlers for taps, slider moves and the back button do not
 * refresh the form themselves, they only call the system. The system is looked up in the registry
 * at each use, and input is ignored while there is none.
 */
#include "src/extras/appreciate/UIAppreciateMusic.h"

#include <cmath>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/core/GameRegistry.h"
#include "src/extras/appreciate/ExtrasSound.h"
#include "src/ui/FormParts.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

constexpr FormParts kParts{.missingChild = "[UIAppreciateMusic] The template has no \"{0}\"",
                           .missingPart = "[UIAppreciateMusic] \"{0}\" lacks the part the form needs"};
constexpr const char* kIconBundle = "image/ui/appreciate/music/icon";

AppreciateMusicSystem* Music() { return GameRegistry::Get<AppreciateMusicSystem>(); }

}  // namespace

// The name text and the button sit on the slot object itself, not on children. The click handler
// captures `this`, so the model has to stay at one address for as long as the button can call it.
AppreciateMusicSingleModel::AppreciateMusicSingleModel(engine::GameObject* slot) : m_transf(slot) {
  m_MusicNameText = engine::Ref<engine::Text>(slot->GetComponent<engine::Text>());
  m_BtnClick = engine::Ref<engine::Button>(slot->GetComponent<engine::Button>());
  BindWithSound(m_BtnClick.Get(), [this] { OnBtnClick(); });
}

void AppreciateMusicSingleModel::SetData(const AppreciateMusicSingleData& data) {
  if (engine::Text* text = m_MusicNameText.Get()) text->SetText(data.MusicName);
  m_MusicDataId = data.id;
}

void AppreciateMusicSingleModel::OnBtnClick() {
  if (AppreciateMusicSystem* music = Music()) music->OnMusicSingleClick(m_MusicDataId);
}

void UIAppreciateMusic::Collect() {
  BaseUIForm::Collect();
  engine::GameObject* root = transform();
  if (!root) return;
  m_BtnReturn = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Back"));
  m_MusicIcon = engine::Ref<engine::RawImage>(kParts.Part<engine::RawImage>(root, "musicpic"));
  m_HighLightTransf = engine::Ref<engine::GameObject>(kParts.Child(root, "musicList/highlight"));
  m_Slider = engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(root, "Slider"));
  if (engine::Slider* slider = m_Slider.Get())
    slider->OnValueChanged().AddListener([this](float v) { OnSliderValueChange(v); });
  BindWithSound(m_BtnReturn.Get(), [this] { OnReturnClick(); });
  m_MusicModelList.clear();
  // The children are named "1" to "8". One the template lacks is left out and the later slots move
  // up: without "3", index 2 holds slot "4" and takes the third entry.
  for (int i = 1; i <= kSlots; ++i)
    if (engine::GameObject* slot = kParts.Child(root, "musicList/" + std::to_string(i)))
      m_MusicModelList.push_back(std::make_unique<AppreciateMusicSingleModel>(slot));
}

void UIAppreciateMusic::Display() {
  BaseUIForm::Display();
  // The pointer form of any_cast gives null instead of throwing when `data` is empty or holds
  // another type; RefreshView then leaves the form as it is.
  RefreshView(std::any_cast<UIAppreciateMusicViewData>(&data));
  if (AtTitle()) StopMusic();
}

void UIAppreciateMusic::Redisplay() {
  BaseUIForm::Redisplay();
  RefreshView(std::any_cast<UIAppreciateMusicViewData>(&data));
}

void UIAppreciateMusic::Hiding() {
  BaseUIForm::Hiding();
  PlayMusic(kTitleMusic);
}

void UIAppreciateMusic::RefreshView(const UIAppreciateMusicViewData* view) {
  if (!view) return;
  if (engine::Slider* slider = m_Slider.Get()) {
    // The range goes in before the value, so a position that is valid only in the new range is not
    // set against the old one.
    slider->SetMinValue(static_cast<float>(view->SliderMinValue));
    slider->SetMaxValue(static_cast<float>(view->SliderMaxValue));
    slider->SetValue(static_cast<float>(view->SliderCurValue));
  }
  bool matched = false;
  engine::GameObject* highlight = m_HighLightTransf.Get();
  for (std::size_t i = 0; i < view->DataList.size() && i < m_MusicModelList.size(); ++i) {
    const AppreciateMusicSingleData& entry = view->DataList[i];
    m_MusicModelList[i]->SetData(entry);
    // Only the first entry with the selected id takes the highlight. A selection outside the
    // window matches nothing, and the highlight is hidden after the loop.
    if (entry.id == view->SelectID && highlight && !matched) {
      matched = true;
      highlight->SetActive(true);
      highlight->SetParent(m_MusicModelList[i]->Transf(), false);
      highlight->SetLocalPosition({0, 0, 0});
    }
  }
  if (!matched && highlight) highlight->SetActive(false);
  engine::Ref<engine::RawImage> picture = m_MusicIcon;
  // Hidden until the new picture arrives, so the previous piece's picture does not stand beside
  // the new selection.
  if (engine::RawImage* img = picture.Get()) img->Owner().SetActive(false);
  if (view->MusicIcon.empty()) {
    // A selection without a picture also withdraws the earlier request, so a load still under way
    // cannot show its picture later.
    m_iconRequests.Cancel();
    return;
  }
  AssetFileLoader* loader = LoadPicture(kIconBundle, view->MusicIcon, m_iconRequests, "UIAppreciateMusic",
                                        [picture](std::shared_ptr<engine::Texture> texture) {
                                          engine::RawImage* img = picture.Get();
                                          if (!img) return;
                                          img->SetTexture(std::move(texture));
                                          img->Owner().SetActive(true);
                                        });
  if (!loader) return;
  // UIComponent keeps the loader under this form's type; with no UIComponent to take it, it is
  // released here.
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->AddAssetFileLoader<UIAppreciateMusic>(loader);
  else loader->Release();
}

void UIAppreciateMusic::OnSliderValueChange(float value) {
  if (AppreciateMusicSystem* music = Music()) {
    // Rounded down to a whole window start: a drag from 3.2 to 3.7 stays at 3 and asks for nothing
    // once the window shows 3.
    const std::int32_t start = static_cast<std::int32_t>(std::floor(value));
    // A value the window already shows asks for nothing new.
    if (start == music->CurSliderValue() && std::any_cast<UIAppreciateMusicViewData>(&data) &&
        std::any_cast<UIAppreciateMusicViewData>(&data)->SliderCurValue == start)
      return;
    music->OnChangeValue(start);
  }
}

void UIAppreciateMusic::OnReturnClick() {
  if (AppreciateMusicSystem* music = Music()) music->CloseUI();
}

}  // namespace avg
