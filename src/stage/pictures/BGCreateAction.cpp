/*
 * Carries one background from its text to the stage. The constructor parses the text and settles
 * whether there is anything to load; Prepare may be called repeatedly and leaves the state at
 * NotLoading until the bundle is complete, then requests the picture once. The load callback
 * stores the texture and marks the loading complete, after which Do can show it.
 */
#include "src/stage/pictures/BGCreateAction.h"

#include "engine/core/Format.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/preload/GamePreloadAsyncSystem.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/StageActions.h"
#include "src/state/GameDataSystem.h"

namespace avg {

BGCreateAction::BGCreateAction(std::string_view text) {
  args = std::string(text);
  std::string why;
  m_valid = bgArgs.StrToParam(text, &why);
  if (!m_valid) {
    Log::Plain::Error(engine::Format("BGCreateAction: malformed background text skipped ({0}): \"{1}\"", why, text));
    ActionLoadingState = LoadingState::Complete;
    return;
  }
  ActionLoadingState = LoadingState::NotLoading;
}

// A load callback still pending holds its own copy of this flag and sees through it that the
// action is gone.
BGCreateAction::~BGCreateAction() { *m_alive = false; }

void BGCreateAction::PreLoad() {
  if (!m_valid || bgArgs.Path.empty() || m_preloaded) return;
  m_preloaded = true;
  if (GamePreloadAsyncSystem* queue = GameRegistry::Get<GamePreloadAsyncSystem>())
    queue->AddPreLoadInfo(ENUM_RESTYPE::image, bgArgs.ABName);
  if (BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>())
    canvas->AddBGABRef(bgArgs.BGSeed, bgArgs.ABName);
}

void BGCreateAction::Prepare() {
  if (m_loadStarted) return;
  if (!m_valid || bgArgs.Path.empty()) {
    // An empty Path has no picture to wait for, so the loading is complete at once and Do runs
    // with a null texture.
    ActionLoadingState = LoadingState::Complete;
    return;
  }
  AssetBundleLoader* bundle = BundleResourceFunc::GetABLoader(ENUM_RESTYPE::image, bgArgs.ABName);
  if (!bundle) {
    // Nothing queued this bundle (no preload barrier ran before us): queue it
    // now rather than wait for a load that would never come.
    if (!m_preloaded && !BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::image, bgArgs.ABName)) PreLoad();
    return;
  }
  if (!bundle->IsCompleted()) return;
  m_loadStarted = true;
  // Set before the request: a callback that ran inside LoadImage would set Complete, and a later
  // assignment here would overwrite it.
  ActionLoadingState = LoadingState::Loading;
  // Counted also when another command's preload brought the bundle in, so it
  // is never given back while this background still shows it.
  if (BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>())
    canvas->AddBGABRef(bgArgs.BGSeed, bgArgs.ABName);
  AssetFileLoader* loader = BundleResourceFunc::LoadImage(
      bgArgs.ABName, bgArgs.Path, [this, alive = m_alive](bool ok, const ResourceObject& result) {
        // Tested before any member is touched, because `this` may already be destroyed; the flag
        // itself lives on in the captured pointer.
        if (!*alive) return;
        if (ok) tex2d = result.Get<engine::Texture>();
        if (!tex2d)
          Log::Plain::Error(engine::Format("BGCreateAction: the picture \"{0}\" of bundle \"{1}\" did not load",
                                           bgArgs.Path, bgArgs.ABName));
        // Reached after a failed load too, so a missing picture does not hold up the story.
        ActionLoadingState = LoadingState::Complete;
      });
  // The action keeps no pointer to the loader: the canvas takes the reference under the seed, or
  // it is given back here.
  if (BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>())
    canvas->AddBGLoader(bgArgs.BGSeed, loader);
  else if (loader) loader->Release();
}

void BGCreateAction::Do() {
  Log::Plain::Debug(engine::Format("BGCreateAction: Do ({0})", args));
  if (m_valid) {
    if (BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>())
      canvas->BGSet(bgArgs.BGSeed, tex2d, bgArgs.Alpha, bgArgs.PosX, bgArgs.PosY, bgArgs.Width, bgArgs.Height,
                    bgArgs.RotateX, bgArgs.RotateY, bgArgs.ImgID, bgArgs.Size);
    // The record is written from the parsed fields, not from args, so parts after the sixteenth
    // are not carried into it.
    StageRecord::AddBG(bgArgs.BGSeed, bgArgs.ToString());
    if (GameDataSystem* data = GameRegistry::Get<GameDataSystem>()) data->UnlockCG(bgArgs.ImgID);
  }
  ReportEnd();
  state = ActionState::Complete;
}

}  // namespace avg
