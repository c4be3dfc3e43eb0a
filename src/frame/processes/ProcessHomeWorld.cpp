/*
 * Enters and leaves the title. The global IsFreezeUI chooses between bringing back frozen forms
 * and showing a fresh title form under a load watch. Both paths then start and unlock the title
 * music, set IsPlayBGMInHome for ProcessGameWorld to act on, and initialise the SDK.
 */
#include "src/frame/processes/ProcessHomeWorld.h"

#include "engine/core/Runtime.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/sdk/SDKManager.h"
#include "src/screens/title/MainViewSystem.h"
#include "src/screens/title/UIMain.h"
#include "src/sound/SoundManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

UIComponent* UI() { return GameEntry::UI(); }

}  // namespace

int ProcessHomeWorld::ProcessType() const { return static_cast<int>(ENUM_PROCESSTYPE::HomeWorld); }

void ProcessHomeWorld::OnEnter(std::any userData) {
  ProcessBase::OnEnter(std::move(userData));
  GameEntry* entry = GameEntry::GEInstance();
  GameGlobalData* globals = Globals();
  // Missing globals count as not frozen, here and in OnDispose, so the title form is then shown
  // afresh.
  if (globals && globals->IsFreezeUI) {
    if (UIComponent* ui = UI()) ui->UnFreezeUI();
  } else {
    if (UIComponent* ui = UI()) ui->ResetUIFormNames();
    // The title is the one way on from here: a title that cannot load must
    // end the run with its reason, not leave it on a blank screen.
    WatchFormLoad(BaseUIForm::KeyOf(typeid(UIMain)), [] {
      if (engine::Runtime* rt = engine::Runtime::Current())
        rt->Fail("Cannot go on: the title form uimain cannot load (its bundle is missing or damaged)");
    });
    // Runs after the watch is set, so a load that fails during this call is still noticed.
    if (GameSystemManager* systems = entry ? GameEntry::GameSystem() : nullptr)
      if (MainViewSystem* view = systems->MainViewSystem()) view->ShowUIMain();
  }
  if (SoundManager* sound = entry ? GameEntry::SoundManager() : nullptr) sound->PlaySound(ENUM_SOUNDTYPE::bgm, kTitleBGM);
  if (GameDataSystem* data = entry ? GameEntry::GameDataManager() : nullptr) data->UnlockBGM(kTitleBGM);
  if (globals) globals->IsPlayBGMInHome = true;
  GameFrameEntry::GetModule<SDKManager>()->SDKInit();
}

std::any ProcessHomeWorld::OnDispose() {
  GameGlobalData* globals = Globals();
  // A frozen interface keeps its history, because the next entry brings those forms back instead
  // of opening the title form again.
  if (!globals || !globals->IsFreezeUI)
    if (UIComponent* ui = UI()) ui->ResetUIFormNames();
  return ProcessBase::OnDispose();
}

}  // namespace avg
