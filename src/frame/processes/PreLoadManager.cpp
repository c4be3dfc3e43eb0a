/*
 * Runs the boot scene as two steps that each act once and then pause. The Logo step starts
 * OpeningLogo and waits; its completion callback selects PreLoad and unpauses, and the next Update
 * shows the panel. Complete ends the sequence by loading the main scene.
 */
#include "src/frame/processes/PreLoadManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/Log.h"
#include "src/frame/MainScene.h"
#include "src/frame/opening/OpeningLogo.h"

namespace avg {

void PreLoadManager::Start() {
  engine::GameObject* logo = Owner().Find("Logo");
  openLogo = logo ? logo->GetComponent<OpeningLogo>() : nullptr;
  if (!openLogo.Get())
    Log::Plain::Error(engine::Format("[PreLoadManager] {0} has no logo under \"Logo\"; the logos are skipped",
                                     Owner().Name()));
  uipreload = Owner().Find("Canvas/UIPreload");
  if (!uipreload.Get())
    Log::Plain::Error(engine::Format("[PreLoadManager] {0} has no preload panel under \"Canvas/UIPreload\"",
                                     Owner().Name()));
  m_processType = ENUM_PRELOADPROCESS::Logo;
  // Update does nothing until here, so it never sees the references before they are looked up.
  isPause = false;
}

void PreLoadManager::Update() {
  if (isPause) return;
  switch (m_processType) {
    case ENUM_PRELOADPROCESS::Logo: {
      OpeningLogo* logo = openLogo.Get();
      if (!logo) {
        // The switch is not entered again in this call, so the panel comes up on the next Update.
        OnLogoComplete();  // nothing to show: straight on to the preload
        return;
      }
      engine::Ref<PreLoadManager> self(this);
      logo->isPause = false;
      // Replaces whatever completion callback the logo had.
      logo->m_completeEvent = [self] {
        if (PreLoadManager* manager = self.Get()) manager->OnLogoComplete();
      };
      // The callback runs from the logo's own Update, not from here, so this pause cannot undo the
      // release in OnLogoComplete.
      isPause = true;
      break;
    }
    case ENUM_PRELOADPROCESS::PreLoad:
      if (engine::GameObject* panel = uipreload.Get()) panel->SetActive(true);
      isPause = true;
      break;
  }
}

void PreLoadManager::OnLogoComplete() {
  m_processType = ENUM_PRELOADPROCESS::PreLoad;
  isPause = false;
}

void PreLoadManager::Complete() {
  isPause = true;
  Log::Plain::Info("Success");
  engine::Runtime::Instance().LoadSceneAsync(kMainSceneName);
}

}  // namespace avg
