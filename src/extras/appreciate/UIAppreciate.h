#pragma once
// The extras hub: three shaped gallery buttons (music, pictures, movies)
// that react only where their picture is drawn, and back. It holds no state;
// each button hands over to its gallery's system.
#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace avg {

class UIAppreciate : public BaseUIForm {
 public:
  // HideOther at the title (so the title returns when the hub closes),
  // Normal elsewhere.
  UIFormShowMode GetFormShowMode() const override;
  void Collect() override;

  void OnMusicClick();
  void OnCGClick();
  void OnMovieClick();
  void OnReturnClick();

  engine::GameObject* MovieOn() const { return m_BtnMovieON.Get(); }

 private:
  engine::Ref<engine::Button> m_BtnMusic;
  engine::Ref<engine::Button> m_BtnCG;
  engine::Ref<engine::Button> m_BtnMovie;
  engine::Ref<engine::Button> m_BtnReturn;
  engine::Ref<engine::GameObject> m_BtnMovieON;
};

}  // namespace avg
