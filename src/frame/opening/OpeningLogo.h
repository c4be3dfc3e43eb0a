#pragma once
// Logo pictures of the boot scene, one after another on a sprite renderer:
// each stays m_totalTime seconds (4), fading in over the second after
// m_startTime (0.2 s) and out over its last second. Paused until started;
// after the last picture it calls the completion callback once and pauses.
//
// Template fields: "LogoList" (list of sprites), "LogoSprite" (component
// reference to the SpriteRenderer showing them).
#include <functional>
#include <memory>
#include <vector>

#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace avg {

class OpeningLogo : public engine::Component, public engine::TemplateLoadable {
 public:
  OpeningLogo();

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Update() override;

  // Unpauses; a given callback becomes the completion callback.
  void StartOpen(std::function<void()> callback = {});
  // Ends the current picture: the next frame moves on.
  void ResetLogo();

  // Set up in the scene.
  std::vector<std::shared_ptr<engine::Sprite>> LogoList;
  int m_index;
  engine::Ref<engine::SpriteRenderer> LogoSprite;
  // Seconds left for the current picture; at or below 0 the next one starts.
  float m_curTime;
  float m_totalTime;
  float m_startTime;
  // The renderer's colour when the current picture started.
  engine::Color m_c;
  bool isPause;
  std::function<void()> m_completeEvent;

 private:
  void SetAlpha(float alpha);
  bool m_warnedNoRenderer = false;
};

}  // namespace avg
