/*
 * Turns one effect command's text into a load and a play, or into a stop. The constructor parses
 * the text and looks the effect up; PreLoad and Prepare then gather bundle counts, a loader and a
 * hidden copy, which this object holds until Do hands them to the effect system. ReleaseUnused
 * returns whatever is still held, both after a play and on destruction. In the skip modes the end
 * report goes through a shared EffectWait instead of coming from Do directly.
 */
#include "src/stage/effects/EffectAction.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/core/GameObject.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/preload/GamePreloadAsyncSystem.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/stage/effects/EffectWait.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

namespace {

EffectSystem* Effects() { return GameRegistry::Get<EffectSystem>(); }

bool Skipping() {
  AVGSpeedModeSystem* speed = GameRegistry::Get<AVGSpeedModeSystem>();
  return speed && speed->IsSkipping();
}

}  // namespace

EffectAction::EffectAction(std::string_view text) {
  sd = SetArgs(text, SaveCond::TillRemove).value_or(ArgDict{});
  auto value = [this](const char* key) -> std::string {
    auto it = sd.find(key);
    return it == sd.end() ? std::string() : it->second;
  };
  effname = value("name");
  mode = value("mode");
  if (sd.contains("effid")) {
    if (std::optional<int> id = AVGUtils::ParseInt(value("effid"))) effid = *id;
    else Log::Warning("EffectAction: play number \"{0}\" is not a whole number; 0 is used ({1})", value("effid"), args);
  }
  if (sd.contains("posx") && sd.contains("posy")) {
    const std::optional<float> x = AVGUtils::ParseFloat(value("posx"));
    const std::optional<float> y = AVGUtils::ParseFloat(value("posy"));
    // One unreadable coordinate drops both, so pos then keeps its default.
    if (x && y) pos = {*x, *y, 0};
  }
  if (mode == "play") {
    // The row is copied. An unknown name leaves effobj empty, which makes PreLoad do nothing and
    // Prepare complete at once.
    if (EffectSystem* effects = Effects())
      if (const EffectObj* obj = effects->GetEffect(effname)) effobj = *obj;
    ActionLoadingState = LoadingState::NotLoading;
  } else {
    ActionLoadingState = LoadingState::Complete;
  }
}

EffectAction::~EffectAction() {
  *m_alive = false;
  ReleaseUnused();
}

// What this command loaded and no play took over goes back.
void EffectAction::ReleaseUnused() {
  if (engine::GameObject* copy = m_copy.Get()) engine::GameObject::DestroyImmediate(copy);
  m_copy = nullptr;
  if (m_loader) {
    m_loader->Release();
    m_loader = nullptr;
  }
  if (EffectSystem* effects = Effects())
    for (const std::string& name : m_counted) effects->ReleaseABName(name);
  // Emptied so that a second call, such as the destructor's after Do, gives no count back twice.
  m_counted.clear();
}

void EffectAction::PreLoad() {
  if (!effobj || m_preloaded) return;
  m_preloaded = true;
  EffectSystem* effects = Effects();
  GamePreloadAsyncSystem* queue = GameRegistry::Get<GamePreloadAsyncSystem>();
  for (const std::string& name : effobj->EffectABNames) {
    if (queue) queue->AddPreLoadInfo(ENUM_RESTYPE::effect, name);
    else if (!BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::effect, name))
      BundleResourceFunc::LoadAssetBundle(ENUM_RESTYPE::effect, name, nullptr);
    if (effects) {
      effects->AddABName(name);
      // Noted only when the count was taken, so each release in ReleaseUnused matches one
      // AddABName.
      m_counted.push_back(name);
    }
  }
}

// Written to be called repeatedly: while the first bundle is still opening it returns with the
// loading state unchanged, and once that bundle is complete it starts a single template load.
void EffectAction::Prepare() {
  if (m_loadStarted) return;
  if (!effobj) {
    // An unknown name is reported once, by the play itself.
    ActionLoadingState = LoadingState::Complete;
    return;
  }
  if (!m_preloaded) PreLoad();
  const std::string& first = effobj->EffectABNames.front();
  AssetBundleLoader* bundle = BundleResourceFunc::GetABLoader(ENUM_RESTYPE::effect, first);
  if (!bundle) {
    if (BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::effect, first)) {
      Log::Error("EffectAction: the effect bundle \"{0}\" has no loader; play {1} shows nothing", first, effid);
      effobj.reset();
      ActionLoadingState = LoadingState::Complete;
    }
    return;  // queued, not opened yet
  }
  if (!bundle->IsCompleted()) return;
  m_loadStarted = true;
  ActionLoadingState = LoadingState::Loading;
  const std::string name = effobj->EffectName;
  // The callback holds its own share of the alive flag, so if it runs after this action is
  // destroyed it returns before touching a member.
  m_loader = BundleResourceFunc::LoadEffect(first, name, [this, alive = m_alive, first, name](
                                                             bool ok, const ResourceObject& result) {
    if (!*alive) return;
    std::shared_ptr<engine::TemplateAsset> templ = ok ? result.Get<engine::TemplateAsset>() : nullptr;
    if (templ) {
      if (engine::GameObject* copy = templ->Instantiate(nullptr)) {
        // Hidden until the stage roots place it.
        copy->SetActive(false);
        m_copy = copy;
      }
    }
    if (!m_copy) {
      Log::Error("EffectAction: the effect template \"{0}\" of bundle \"{1}\" did not load; play {2} shows nothing",
                 name, first, effid);
      effobj.reset();
    }
    // Set on failure too, so a missing template does not hold the command in its loading state.
    ActionLoadingState = LoadingState::Complete;
  });
}

void EffectAction::Do() {
  Log::Plain::Debug(engine::Format("EffectAction: Do ({0})", args));
  EffectSystem* effects = Effects();
  state = ActionState::Complete;
  if (mode == "play") {
    const bool skipping = Skipping();
    EffectSystem::Handle handle;
    if (skipping) {
      m_wait = EffectWait::Start(EndTicket(), true);
      // Captures the wait and not this action, so the effect may finish after the action is gone.
      handle = [wait = m_wait] { wait->Complete(); };
    }
    if (effects) {
      // A play under a number still playing replaces it whole.
      if (effects->IsPlaying(effid)) effects->RemoveEffect(effid);
      // The old play had to go first because it shares this number. From here the loader and the
      // counts belong to the effect system; dropping them below keeps ReleaseUnused from returning
      // them as well.
      effects->AddABLoader(effid, m_loader, m_counted);
      m_loader = nullptr;
      m_counted.clear();
      if (engine::GameObject* copy = m_copy.Get()) {
        // A copy that is not accepted stays in m_copy, and ReleaseUnused destroys it below.
        if (effects->RegisterCopy(effid, copy)) m_copy = nullptr;
      }
      effects->PlayEffect(effid, effname, pos, args, std::move(handle));
    } else if (handle) {
      // Without an effect system no effect will finish the wait, so it is completed here.
      handle();
    }
    ReleaseUnused();
    // When skipping, the end report is left to the wait.
    if (!skipping) ReportEnd();
    return;
  }
  if (mode == "stop") {
    if (effects) effects->RemoveEffect(effid);
  } else if (mode == "stopall") {
    if (effects) effects->RemoveAllEffect();
  } else {
    Log::Warning("EffectAction: unknown mode \"{0}\"; nothing done ({1})", mode, args);
  }
  ReportEnd();
}

void EffectAction::OnEffectActionComplete() {
  // The wait exists only once a play has run in a skip mode; otherwise this does nothing.
  if (m_wait) m_wait->Complete();
}

void EffectAction::OnResumeSpeedModelClickEvent() { OnEffectActionComplete(); }

}  // namespace avg
