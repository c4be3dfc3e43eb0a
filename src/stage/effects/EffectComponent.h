#pragma once
// The effect stage roots (component on "GameComponents"): it places each
// played effect's object by its kind and reports the ends of the effects it
// watches to the effect system.
//
// Roots: interface animations go under the front canvas's "Effect" node
// ("AVGCanvas/FrontCanvas/Effect", found from the component's parent);
// animated effects under the animation root ("EffectRoot", with its camera
// child "Camera"); particle effects under the particle root ("ParticleRoot",
// with its camera child "EffectCamera"). Both roots are set in the scene.
// Each root's camera films only its root. A root and its camera show while
// at least one effect of their kind is placed, and hide when the last goes.
//
// Watching: in the skip modes the animators of animated effects (to the end
// of their first layer's state) and the particle systems of particle effects
// (until they stop) are watched, and each end is reported once, with the
// play number of the effect that ended. In Normal and Auto the effects play
// on by themselves and the watch lists are emptied without reports. A variant
// switch waits for the named animation state to reach its end, in every
// mode, and reports that once. Removing a play drops it from every list.
//
// Held with the stage: while a loaded save rebuilds the stage out of sight
// (BackCanvasComponent::HideUntilRestored), the effects it plays again run
// but are not drawn: the roots' cameras are off and the interface effects
// are clear, until the stage shows whole again.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/stage/effects/EFFECT_TYPE.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace avg {

class EffectComponent : public engine::Component, public engine::TemplateLoadable {
 public:
  using CompleteEvent = std::function<void(std::int32_t fileno, std::string_view aniname)>;

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Awake() override;
  void Update() override;

  void SetEffectParent(std::int32_t fileno, EFFECT_TYPE type, engine::GameObject* obj, engine::Vec3 pos,
                       CompleteEvent handle);
  void SetEffectFlag(std::int32_t fileno, std::string_view effname, std::string_view flag, CompleteEvent handle);
  void RemoveEffect(std::int32_t fileno, EFFECT_TYPE type);
  // Hides (true) or shows again the drawing of every effect, as the stage's.
  void SetHeldWithStage(bool held);
  bool HeldWithStage() const { return m_heldWithStage; }

  bool IsPlaced(std::int32_t fileno) const;
  engine::GameObject* Placed(std::int32_t fileno) const;
  bool IsWatched(std::int32_t fileno) const { return curAniDic.contains(fileno) || curParticleDic.contains(fileno); }
  std::size_t WatchedCount() const { return curAniDic.size() + curParticleDic.size(); }

  engine::GameObject* UIAniRoot() const { return m_UIAniRoot.Get(); }
  engine::GameObject* AniRoot() const { return m_AniRoot.Get(); }
  engine::GameObject* ParticleRootObject() const { return m_ParticleRoot.Get(); }
  engine::Camera* ParticleCamera() const;
  engine::Camera* AniCamera() const;

  engine::Ref<engine::GameObject> EffectRoot;
  engine::Ref<engine::GameObject> ParticleRoot;

 private:
  struct PlacedEffect {
    engine::Ref<engine::GameObject> obj;
    EFFECT_TYPE type = EFFECT_TYPE::UIAnimator;
  };
  void ShowRoots();
  int CountOf(EFFECT_TYPE type) const;

  engine::Ref<engine::GameObject> m_UIAniRoot;
  engine::Ref<engine::GameObject> m_AniRoot;
  engine::Ref<engine::GameObject> m_ParticleRoot;
  engine::Ref<engine::Camera> m_ParticleCamera;
  engine::Ref<engine::Camera> m_AniCamera;
  // The variant switched last, watched for its named state.
  engine::Ref<engine::Animator> curAni;
  std::int32_t curAniFileNo = 0;
  std::string curAnimationName;
  bool curAniWaiting = false;
  CompleteEvent curAniEvent;
  std::map<std::int32_t, engine::Ref<engine::Animator>> curAniDic;
  std::map<std::int32_t, engine::Ref<engine::ParticleSystem>> curParticleDic;
  std::map<std::int32_t, PlacedEffect> m_EffectPlayDic;
  CompleteEvent m_completeEvent;
  std::vector<std::int32_t> dellist;
  bool m_heldWithStage = false;
};

// On a particle effect's template: destroys its own object once every
// particle system of it (and of its active children) has stopped.
class ParticleAutoDestruction : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
};

}  // namespace avg
