/*
 * Splits a script command into a type, a bundle path and the leftover keys, loads the asset the
 * path names, then carries out what the type asks for. Prepare starts the load and its callback
 * fills tex2d or prefab; Do works with whichever is set and makes nothing when the load has
 * failed. Do also completes the command, except after finding an animator or entering the older
 * scene: those two waits are polled in Update.
 */
#include "src/stage/objects/MixAction.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/Template.h"
#include "engine/core/GameObject.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/assets/loaders/ResourceObject.h"
#include "src/core/Log.h"
#include "src/stage/objects/ScriptAssetLoad.h"
#include "src/stage/objects/ObjectManager.h"
#include "src/story/older/AVGStage.h"
#include "src/ui/AvgInput.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

std::function<engine::GameObject*()>& MixAction::EffectParent() {
  static std::function<engine::GameObject*()> parent;
  return parent;
}

// The folders stay in the name: "fx/rain.prefab" gives "fx/rain". In "fx.v2/rain" the only dot
// lies before the last slash, so it belongs to a folder and the path is returned whole.
std::string MixAction::PrefabName(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(path);
  return std::string(path.substr(0, dot));
}

MixAction::MixAction(std::string_view text) {
  args = std::string(text);
  // "path" and "type" are taken out of the dictionary, because what remains is later handed to
  // CreateImage as layout text. Without a "type" the command stays an "image".
  sdict = AVGUtils::str2dict(text);
  if (auto it = sdict.find("path"); it != sdict.end()) {
    path = it->second;
    sdict.erase(it);
  }
  if (auto it = sdict.find("type"); it != sdict.end()) {
    type = it->second;
    sdict.erase(it);
  }
  // A named picture stays on the stage until replaced: the older text saves
  // keep the latest one of each name, so a restored scene shows it again.
  if (type == "image")
    if (auto it = sdict.find("name"); it != sdict.end() && !it->second.empty()) {
      target = it->second;
      dirtyType = SaveCond::Latest;
    }
}

MixAction::~MixAction() = default;

void MixAction::Prepare() {
  // A second call while the load runs, or after it has ended, does nothing. A command without a
  // path has nothing to load and counts as loaded at once.
  if (m_loading || loadState == LoadingState::Complete) return;
  if (path.empty()) {
    loadState = LoadingState::Complete;
    return;
  }
  m_loading = true;
  loadState = LoadingState::Loading;
  // The callback may run after this command is gone. m_alive dies with the command, so the expired
  // test has to come before any member is touched.
  std::weak_ptr<int> alive = m_alive;
  LoadScriptAsset(path, [this, alive](bool ok, const ResourceObject& result) {
    if (alive.expired()) return;
    // A failed load is complete too, so whoever waits on the loading state goes on to Do.
    loadState = LoadingState::Complete;
    if (!ok) {
      Log::Error("MixAction: \"{0}\" did not load; nothing is made", path);
      return;
    }
    if (type == "image")
      tex2d = result.Get<engine::Texture>();
    else if (type == "particle" || type == "prefab")
      prefab = result.Get<engine::TemplateAsset>();
    if (type != "image" && !prefab)
      Log::Error("MixAction: \"{0}\" holds no template; nothing is made", path);
  });
}

// Can be reached more than once, since an Update after ani was cleared ends here again; m_reported
// keeps ReportEnd to a single call.
void MixAction::Finish() {
  state = ActionState::Complete;
  if (!m_reported && StampedBatchSystem()) {
    m_reported = true;
    ReportEnd();
  }
}

void MixAction::Do() {
  state = ActionState::Running;
  if (type == "image") {
    if (tex2d) ObjectManager::CreateImage(tex2d, AVGUtils::dict2str(sdict), nullptr, nullptr);
  } else if (type == "prefab") {
    if (prefab) {
      engine::GameObject* parent = EffectParent() ? EffectParent()() : nullptr;
      engine::GameObject* obj = prefab->Instantiate(parent);
      if (obj) {
        obj->SetName(PrefabName(path));
        aniObj = obj;
        // Without a "drive" child carrying an Animator, ani stays empty and the command completes
        // at the end of Do.
        if (engine::GameObject* drive = obj->FindDeep("drive")) ani = drive->GetComponent<engine::Animator>();
      }
    }
  } else if (type == "particle") {
    if (prefab) {
      // -1 means no time limit: a missing, unreadable, zero or negative "lifeTime" schedules no
      // destruction.
      float lifeTime = -1;
      if (auto it = sdict.find("lifeTime"); it != sdict.end())
        lifeTime = AVGUtils::ParseFloat(it->second).value_or(-1);
      engine::GameObject* obj = prefab->Instantiate(nullptr);
      if (obj) {
        if (auto* ps = obj->GetComponent<engine::ParticleSystem>()) {
          if (ObjectManager::inst) obj->SetParent(&ObjectManager::inst->Owner(), false);
          for (auto* p : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Play();
          (void)ps;
          if (lifeTime > 0) engine::GameObject::Destroy(obj, lifeTime);
        }
      }
    }
  } else if (type == "jump2scene") {
    auto it = sdict.find("name");
    const bool left = it != sdict.end() && AVGStage::JumpScene(it->second, {}, {});
    // The story module leaving for the older driver's scene waits until
    // that scene has played and been left, then goes on with its story.
    if (left && it->second == AVGStage::kSceneName && StampedBatchSystem() && !AVGStage::instance) {
      m_waitOlderScene = true;
      return;
    }
  } else if (type == "setkey") {
    auto key = sdict.find("key");
    auto enable = sdict.find("enable");
    if (key == sdict.end() || enable == sdict.end())
      Log::Plain::Error("从lua设置按键时, 未包含key和enable");
    else
      AvgInput::SetEnable(key->second, enable->second);
  }
  // Only an animated template waits; everything else is done.
  if (!ani) Finish();
}

void MixAction::Update(float) {
  if (m_waitOlderScene) {
    // A scene that reloads itself (a load, a jump back) is not left.
    if (AVGStage::instance || AVGStage::ReloadPending())
      m_sawOlderScene = true;
    else if (m_sawOlderScene)
      Finish();
    return;
  }
  engine::Animator* animator = ani.Get();
  if (!animator) {
    // The template went (destroyed with its scene): nothing to wait for.
    if (aniObj) engine::GameObject::Destroy(aniObj.Get());
    Finish();
    return;
  }
  // normalizedTime counts whole plays: 0.5 is halfway and keeps waiting, 1.0 is one full play.
  if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f) {
    if (engine::GameObject* obj = aniObj.Get()) engine::GameObject::Destroy(obj);
    ani = nullptr;
    Finish();
  }
}

}  // namespace avg
