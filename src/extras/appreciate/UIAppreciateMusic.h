/*
 * Declares the slot model and the form that owns the slots. The form hands each slot one entry of
 * the view record, and a tapped slot reports its entry's id to the music system without going
 * through the form. Engine objects are held through Ref and fetched with Get, whose result is
 * checked for null before use.
 */
#pragma once
// The music gallery's form: 8 slots, the selection highlight, the selected
// piece's picture, a slider that moves the window entry by entry, and back.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/extras/ExtrasForms.h"
#include "src/extras/appreciate/AppreciateMusicSystem.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class RawImage;
class Slider;
class Text;
}  // namespace engine

namespace avg {

// Pairs the name on screen with the id a tap reports; SetData sets both, so they stay in step.
class AppreciateMusicSingleModel {
 public:
  explicit AppreciateMusicSingleModel(engine::GameObject* slot);
  void SetData(const AppreciateMusicSingleData& data);
  void OnBtnClick();
  engine::GameObject* Transf() const { return m_transf.Get(); }
  engine::Text* NameText() const { return m_MusicNameText.Get(); }
  std::uint32_t DataId() const { return m_MusicDataId; }

 private:
  engine::Ref<engine::GameObject> m_transf;
  engine::Ref<engine::Text> m_MusicNameText;
  // Stays 0 until the first SetData, and a tap before that reports 0.
  std::uint32_t m_MusicDataId = 0;
  engine::Ref<engine::Button> m_BtnClick;
};

class UIAppreciateMusic : public BaseUIForm {
 public:
  // Collect looks for this many numbered children, so the template and this count have to change
  // together.
  static constexpr int kSlots = 8;

  std::optional<std::vector<std::string>> GetPreLoadList() const override {
    return std::vector<std::string>{"image/ui/appreciate/music/icon"};
  }
  void Collect() override;
  void Display() override;
  void Redisplay() override;
  void Hiding() override;

  void RefreshView(const UIAppreciateMusicViewData* view);
  void OnSliderValueChange(float value);
  void OnReturnClick();

  const std::vector<std::unique_ptr<AppreciateMusicSingleModel>>& Slots() const { return m_MusicModelList; }
  engine::Slider* Slider() const { return m_Slider.Get(); }
  engine::GameObject* Highlight() const { return m_HighLightTransf.Get(); }
  engine::RawImage* Picture() const { return m_MusicIcon.Get(); }

 private:
  engine::Ref<engine::Button> m_BtnReturn;
  engine::Ref<engine::RawImage> m_MusicIcon;
  engine::Ref<engine::GameObject> m_HighLightTransf;
  // Held by pointer because each model's click handler captures its address, which must not move
  // when the vector grows.
  std::vector<std::unique_ptr<AppreciateMusicSingleModel>> m_MusicModelList;
  engine::Ref<engine::Slider> m_Slider;
  PictureRequests m_iconRequests;
};

}  // namespace avg
