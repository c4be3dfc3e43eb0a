/*
 * Shows effect objects on the stage and reports when the watched ones end. Awake resolves the
 * roots and cameras, SetEffectParent puts an object under the root of its kind and notes what to
 * watch, and Update polls those animators and particle systems each frame. m_EffectPlayDic holds
 * the placed plays by number; ShowRoots derives what is visible from it and from the hold flag, so
 * it has to run after either changes. The component at the end removes a finished particle object
 * by itself.
 */
#include "src/stage/effects/EffectComponent.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/ui/GameCommonFunc.h"

namespace avg {

namespace {

// With no speed system registered, the game counts as not skipping.
bool Skipping() {
  AVGSpeedModeSystem* speed = GameRegistry::Get<AVGSpeedModeSystem>();
  return speed && speed->IsSkipping();
}

engine::Camera* CameraOf(engine::GameObject* root, std::string_view child) {
  engine::GameObject* c = root ? root->FindChild(child) : nullptr;
  return c ? c->GetComponent<engine::Camera>() : nullptr;
}

// The object's own component wins; its children are searched only when it has none.
template <typename T>
T* OnObjectOrChildren(engine::GameObject* obj) {
  if (!obj) return nullptr;
  if (T* t = obj->GetComponent<T>()) return t;
  return obj->GetComponentInChildren<T>(true);
}

}  // namespace

// A field the template lacks leaves the reference as it was.
void EffectComponent::LoadFields(const engine::TemplateFields& fields) {
  if (fields.Has("EffectRoot")) EffectRoot = fields.Object("EffectRoot");
  if (fields.Has("ParticleRoot")) ParticleRoot = fields.Object("ParticleRoot");
}

// Redirects both roots through the clone map, so that a cloned component drives the cloned nodes
// and not those of its template.
void EffectComponent::OnCloned(const engine::CloneMap& map) {
  EffectRoot = map.Map(EffectRoot.Get());
  ParticleRoot = map.Map(ParticleRoot.Get());
}

// Both roots start hidden; ShowRoots shows one when the first effect of its kind is placed. A
// missing root or camera is tolerated, as each later use checks the reference again.
void EffectComponent::Awake() {
  engine::GameObject* parent = Owner().Parent();
  m_UIAniRoot = parent ? parent->Find("AVGCanvas/FrontCanvas/Effect") : nullptr;
  if (!m_UIAniRoot) Log::Warning("EffectComponent: no \"AVGCanvas/FrontCanvas/Effect\" node; interface effects stay unplaced");
  m_AniRoot = EffectRoot;
  m_ParticleRoot = ParticleRoot;
  const float size = GameCommonFunc::ConvertAdaptableCameraSize(GameSystemDefine::ParticalCameraSize);
  m_ParticleCamera = CameraOf(m_ParticleRoot.Get(), "EffectCamera");
  if (engine::Camera* camera = m_ParticleCamera.Get()) {
    camera->SetOrthographicSize(size);
    camera->ClearTrees();
    camera->AddTree(m_ParticleRoot.Get());
    camera->Owner().SetActive(false);
  }
  m_AniCamera = CameraOf(m_AniRoot.Get(), "Camera");
  if (engine::Camera* camera = m_AniCamera.Get()) {
    camera->SetOrthographicSize(GameCommonFunc::ConvertAdaptableCameraSize(GameSystemDefine::AniCameraSize));
    camera->ClearTrees();
    camera->AddTree(m_AniRoot.Get());
  }
  if (engine::GameObject* root = m_AniRoot.Get()) root->SetActive(false);
  if (engine::GameObject* root = m_ParticleRoot.Get()) root->SetActive(false);
}

engine::Camera* EffectComponent::ParticleCamera() const { return m_ParticleCamera.Get(); }
engine::Camera* EffectComponent::AniCamera() const { return m_AniCamera.Get(); }

bool EffectComponent::IsPlaced(std::int32_t fileno) const { return Placed(fileno) != nullptr; }

// An entry whose object has gone gives null, so its number counts as free and can be placed again.
engine::GameObject* EffectComponent::Placed(std::int32_t fileno) const {
  auto it = m_EffectPlayDic.find(fileno);
  return it == m_EffectPlayDic.end() ? nullptr : it->second.obj.Get();
}

int EffectComponent::CountOf(EFFECT_TYPE type) const {
  int n = 0;
  // Entries whose object has gone are left out, so a root does not stay shown for them.
  for (const auto& [id, placed] : m_EffectPlayDic)
    if (placed.type == type && placed.obj) ++n;
  return n;
}

// A root shows while an effect of its kind is placed; the particle camera
// films while an animated or particle effect is.
void EffectComponent::ShowRoots() {
  const int animated = CountOf(EFFECT_TYPE::Animator);
  const int particles = CountOf(EFFECT_TYPE::Particle);
  if (engine::GameObject* root = m_AniRoot.Get(); root && root->ActiveSelf() != (animated > 0))
    root->SetActive(animated > 0);
  if (engine::GameObject* root = m_ParticleRoot.Get(); root && root->ActiveSelf() != (particles > 0))
    root->SetActive(particles > 0);
  const bool filmParticles = animated + particles > 0 && !m_heldWithStage;
  if (engine::Camera* camera = m_ParticleCamera.Get())
    if (camera->Owner().ActiveSelf() != filmParticles) camera->Owner().SetActive(filmParticles);
  // The camera's active state should be the opposite of the hold flag, so equal values mean it
  // must flip: held and active switches it off, not held and inactive switches it on.
  if (engine::Camera* camera = m_AniCamera.Get())
    if (camera->Owner().ActiveSelf() == m_heldWithStage) camera->Owner().SetActive(!m_heldWithStage);
  // The interface effects draw with the front canvas: their node's group
  // alpha holds them back, as the stage's does.
  if (engine::GameObject* ui = m_UIAniRoot.Get()) {
    engine::CanvasGroup* group = ui->GetComponent<engine::CanvasGroup>();
    // The group is added only when there is something to hide; without one the node already draws
    // in full.
    if (!group && m_heldWithStage) group = ui->AddComponent<engine::CanvasGroup>();
    if (group) group->SetAlpha(m_heldWithStage ? 0.0f : 1.0f);
  }
}

void EffectComponent::SetHeldWithStage(bool held) {
  if (held == m_heldWithStage) return;
  m_heldWithStage = held;
  ShowRoots();
}

// A null object, or a number whose object is still placed, changes nothing, and the handle passed
// in is dropped. The position applies only to animated and particle effects.
void EffectComponent::SetEffectParent(std::int32_t fileno, EFFECT_TYPE type, engine::GameObject* obj,
                                      engine::Vec3 pos, CompleteEvent handle) {
  if (!obj || IsPlaced(fileno)) return;
  // Entered before ShowRoots runs, because that counts the entries to decide whether the root
  // shows.
  m_EffectPlayDic[fileno] = PlacedEffect{engine::Ref<engine::GameObject>(obj), type};
  switch (type) {
    case EFFECT_TYPE::UIAnimator:
      if (engine::GameObject* root = m_UIAniRoot.Get()) obj->SetParent(root, true);
      break;
    // Keeps its parent and position and is not watched, but is still scaled and activated below.
    case EFFECT_TYPE::UV: break;
    case EFFECT_TYPE::Animator: {
      ShowRoots();
      if (engine::GameObject* root = m_AniRoot.Get()) obj->SetParent(root, true);
      obj->SetLocalPosition(pos);
      if (engine::Animator* ani = OnObjectOrChildren<engine::Animator>(obj))
        curAniDic[fileno] = engine::Ref<engine::Animator>(ani);
      break;
    }
    case EFFECT_TYPE::Particle: {
      ShowRoots();
      if (engine::GameObject* root = m_ParticleRoot.Get()) obj->SetParent(root, true);
      obj->SetLocalPosition(pos);
      if (engine::ParticleSystem* ps = OnObjectOrChildren<engine::ParticleSystem>(obj)) {
        ps->Play();
        curParticleDic[fileno] = engine::Ref<engine::ParticleSystem>(ps);
      }
      break;
    }
  }
  obj->SetLocalScale({1, 1, 1});
  obj->SetActive(true);
  ShowRoots();
  // One handle serves all placed plays, the latest replacing the one before; the number passed to
  // it tells which play ended.
  m_completeEvent = std::move(handle);
}

// The flag is the animator's bool parameter, while effname is the state whose end Update waits
// for. Only one switch is watched at a time: a new one replaces the name, number and handle of the
// last.
void EffectComponent::SetEffectFlag(std::int32_t fileno, std::string_view effname, std::string_view flag,
                                    CompleteEvent handle) {
  engine::GameObject* obj = Placed(fileno);
  if (!obj) return;
  engine::Animator* ani = obj->GetComponent<engine::Animator>();
  curAni = ani;
  curAniFileNo = fileno;
  curAnimationName = std::string(effname);
  curAniEvent = std::move(handle);
  curAniWaiting = ani != nullptr;
  if (ani) ani->SetBool(flag, true);
  else Log::Warning("EffectComponent: play {0} has no animator on its object; the switch to \"{1}\" shows nothing",
                    fileno, std::string(flag));
}

void EffectComponent::RemoveEffect(std::int32_t fileno, EFFECT_TYPE /*type*/) {
  auto it = m_EffectPlayDic.find(fileno);
  if (it == m_EffectPlayDic.end()) return;
  m_EffectPlayDic.erase(it);
  // The object goes with the effect system's copy: nothing may watch it after.
  curAniDic.erase(fileno);
  curParticleDic.erase(fileno);
  // A switch still waiting on this play is dropped without a report.
  if (curAniFileNo == fileno) {
    curAni = nullptr;
    curAniWaiting = false;
    curAniEvent = nullptr;
  }
  ShowRoots();
}

void EffectComponent::Update() {
  const bool skipping = Skipping();
  if (curAniWaiting) {
    engine::Animator* ani = curAni.Get();
    if (!ani) {
      curAniWaiting = false;
    } else {
      const engine::AnimatorStateInfo info = ani->GetCurrentAnimatorStateInfo(0);
      // A normalized time of 1 means the state has run through once: 0.98 still waits, 1.02 is
      // over. The name is compared because just after the switch the old state may still be
      // current, with its time already past 1.
      if (info.normalizedTime >= 1 && (curAnimationName.empty() || info.IsName(curAnimationName))) {
        curAniWaiting = false;
        // Taken out before the call, since the handler may start another switch that stores its
        // own handle here.
        CompleteEvent event = std::move(curAniEvent);
        curAniEvent = nullptr;
        if (event && (skipping || !curAnimationName.empty())) event(curAniFileNo, curAnimationName);
      }
    }
  }
  if (!curAniDic.empty()) {
    if (skipping) {
      for (auto& [id, ani] : curAniDic) {
        engine::Animator* a = ani.Get();
        // An animator that has gone counts as ended, so its play is still reported.
        if (!a || a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) dellist.push_back(id);
      }
    } else {
      // A play begun outside the skip modes therefore leaves the list at the next frame, and
      // skipping switched on later does not report it.
      curAniDic.clear();
    }
  }
  if (!curParticleDic.empty()) {
    if (skipping) {
      for (auto& [id, ps] : curParticleDic) {
        engine::ParticleSystem* p = ps.Get();
        if (!p || p->IsStopped()) dellist.push_back(id);
      }
    } else {
      curParticleDic.clear();
    }
  }
  if (dellist.empty()) return;
  // Copied first: a report may start or stop another play.
  const std::vector<std::int32_t> ended = std::move(dellist);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  dellist.clear();
  for (std::int32_t id : ended) {
    curAniDic.erase(id);
    curParticleDic.erase(id);
  }
  // Copied because a report may place another effect, which replaces the member while it is being
  // called.
  CompleteEvent event = m_completeEvent;
  for (std::int32_t id : ended)
    if (event) event(id, {});
}

// The child search can also return the object's own systems; the owner check keeps those from
// being listed twice.
void ParticleAutoDestruction::Start() {
  particleSystems.clear();
  for (engine::ParticleSystem* ps : Owner().GetComponents<engine::ParticleSystem>()) particleSystems.emplace_back(ps);
  for (engine::ParticleSystem* ps : Owner().GetComponentsInChildren<engine::ParticleSystem>(false))
    if (&ps->Owner() != &Owner()) particleSystems.emplace_back(ps);
}

// One system still running keeps the object. With none found at the start, the object goes at the
// first update.
void ParticleAutoDestruction::Update() {
  for (const auto& ps : particleSystems)
    if (engine::ParticleSystem* p = ps.Get(); p && !p->IsStopped()) return;
  engine::GameObject::Destroy(&Owner());
}

}  // namespace avg
