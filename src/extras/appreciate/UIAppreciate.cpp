/*
 * Wires the extras hub: Collect finds the buttons in the template, limits the three gallery
 * buttons to their drawn area and binds each tap to a handler. A handler looks up its gallery's
 * system when tapped and lets it open its own form, so a system that isn't registered costs only a
 * log entry. The movie button also carries a small component that shows an extra object while it
 * is pressed.
 */
#include "src/extras/appreciate/UIAppreciate.h"

#include <functional>

#include "engine/canvas/Button.h"
#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/Image.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/core/IProcess.h"
#include "src/core/Log.h"
#include "src/core/ProcessManager.h"
#include "src/extras/ExtrasForms.h"
#include "src/extras/appreciate/AppreciateCGSelectRoleSystem.h"
#include "src/extras/appreciate/AppreciateMovieSystem.h"
#include "src/extras/appreciate/AppreciateMusicSystem.h"
#include "src/ui/FormParts.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

constexpr FormParts kParts{.missingChild = "[UIAppreciate] The template has no \"{0}\"",
                           .missingPart = "[UIAppreciate] \"{0}\" lacks the part the form needs"};
// A tap counts only where a gallery button's picture is at least this opaque.
constexpr float kAlphaHit = 0.1f;

// Shows an object while the pointer is held down on the button it sits on.
class PressOverlay : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  // Held as a Ref and looked up on each event, so a press does nothing when the object is missing.
  engine::Ref<engine::GameObject> overlay;
  void OnPointerDown(engine::PointerEventData&) override {
    if (engine::GameObject* o = overlay.Get()) o->SetActive(true);
  }
  void OnPointerUp(engine::PointerEventData&) override {
    if (engine::GameObject* o = overlay.Get()) o->SetActive(false);
  }
};

}  // namespace

UIFormShowMode UIAppreciate::GetFormShowMode() const {
  ProcessManager* processes = GameFrameEntry::FindModule<ProcessManager>();
  IProcess* current = processes ? processes->CurrentProcess() : nullptr;
  const bool atTitle = current && current->ProcessType() == static_cast<int>(ENUM_PROCESSTYPE::HomeWorld);
  // Without a current process the form falls back to Normal and leaves the other forms as they
  // are.
  return atTitle ? UIFormShowMode::HideOther : UIFormShowMode::Normal;
}

void UIAppreciate::Collect() {
  BaseUIForm::Collect();
  engine::GameObject* root = transform();
  // With no root there is nothing to search, so the buttons stay unset and unbound.
  if (!root) return;
  m_BtnMusic = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "MUSIC"));
  m_BtnCG = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "CG"));
  m_BtnMovie = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "MOVIE"));
  m_BtnReturn = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Back"));
  // Back is left out, so its whole rectangle takes taps. The threshold sits on the Image of the
  // button's own object, and a button without an Image there keeps its rectangular hit area.
  for (engine::Button* btn : {m_BtnMusic.Get(), m_BtnCG.Get(), m_BtnMovie.Get()})
    if (btn)
      if (engine::Image* img = btn->Owner().GetComponent<engine::Image>())
        img->SetAlphaHitTestMinimumThreshold(kAlphaHit);
  BindWithSound(m_BtnMusic.Get(), [this] { OnMusicClick(); });
  BindWithSound(m_BtnCG.Get(), [this] { OnCGClick(); });
  BindWithSound(m_BtnMovie.Get(), [this] { OnMovieClick(); });
  BindWithSound(m_BtnReturn.Get(), [this] { OnReturnClick(); });
  m_BtnMovieON = engine::Ref<engine::GameObject>(kParts.Child(root, "MOVIE ON"));
  // The overlay starts hidden, since it is switched on only by a pointer press.
  if (engine::GameObject* on = m_BtnMovieON.Get()) on->SetActive(false);
  if (engine::Button* movie = m_BtnMovie.Get()) {
    // The relay has to sit on the button's own object to receive that button's pointer events. It
    // works beside the click binding above, so pressing shows the overlay and the click still
    // opens the gallery.
    PressOverlay* relay = movie->Owner().AddComponent<PressOverlay>();
    relay->overlay = m_BtnMovieON;
  }
}

void UIAppreciate::OnMusicClick() {
  if (AppreciateMusicSystem* music = GameRegistry::Get<AppreciateMusicSystem>()) music->OpenUIView();
  else Log::Error("[UIAppreciate] No music gallery to open");
}
void UIAppreciate::OnCGClick() {
  if (AppreciateCGSelectRoleSystem* cg = GameRegistry::Get<AppreciateCGSelectRoleSystem>()) cg->OpenUIView();
  else Log::Error("[UIAppreciate] No picture gallery to open");
}
void UIAppreciate::OnMovieClick() {
  if (AppreciateMovieSystem* movies = GameRegistry::Get<AppreciateMovieSystem>()) movies->OpenUIView();
  else Log::Error("[UIAppreciate] No movie gallery to open");
}
void UIAppreciate::OnReturnClick() {
  // Unloaded, as the back key does: a hub kept in the form cache would hold
  // its pictures and bundle until the next story.
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ForceUnloadUI<UIAppreciate>();
}

}  // namespace avg
