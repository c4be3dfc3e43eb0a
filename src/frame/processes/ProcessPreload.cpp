/*
 * Runs the start-up preload queue behind a loading form, then moves on to the opening movie.
 * OnEnter picks the form, watches its load and starts the queue with two handlers. From there the
 * queue drives the process: progress reports reach RefreshPreLoadView, and the closing report
 * reaches ClosePreLoadView, which finishes the start-up and changes the process.
 */
#include "src/frame/processes/ProcessPreload.h"

#include "engine/core/Format.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/Log.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/screens/loading/UIPreloadForms.h"
#include "src/screens/loading/UIPreloadViewModel.h"
#include "src/ui/GameCommonFunc.h"
#include "src/ui/UIComponent.h"

namespace avg {

int ProcessPreload::ProcessType() const { return static_cast<int>(ENUM_PROCESSTYPE::PreLoad); }

void ProcessPreload::OnEnter(std::any userData) {
  ProcessBase::OnEnter(std::move(userData));
  m_preloadForm.reset();
  m_preloadForm = GameCommonFunc::CreateRandomPreloadUIType(PreloadFormTypes());
  // This key names the form for both the load watch and the unload in ClosePreLoadView.
  _uipreloadType = m_preloadForm->Key();
  // The loading form is what covers the start-up; without it the player
  // would wait on a blank screen.
  WatchFormLoad(_uipreloadType, [form = _uipreloadType] {
    if (engine::Runtime* rt = engine::Runtime::Current())
      rt->Fail(engine::Format("Cannot start: the loading form {0} cannot load (its bundle is missing or damaged)", form));
  });
  GamePreloadSystem* queue = nullptr;
  if (GameSystemManager* systems = GameEntry::GameSystem()) queue = systems->GamePreloadSystem();
  if (!queue) {
    Log::Plain::Error("ProcessPreload: there is no start-up preload queue to run");
    return;
  }
  // The queue may outlive this process.
  engine::Ref<ProcessPreload> self(this);
  queue->SetRefreshViewEvent([self](int min, int max, int cur) {
    if (ProcessPreload* p = self.Get()) p->RefreshPreLoadView(min, max, cur);
  });
  queue->SetCloseViewEvent([self] {
    if (ProcessPreload* p = self.Get()) p->ClosePreLoadView();
  });
  // Started only after both handlers are set, so a report made during this call is not lost.
  queue->StartPreload();
}

void ProcessPreload::RefreshPreLoadView(int min, int max, int cur) {
  // A report is dropped when no form was chosen or the game entry is gone.
  if (!m_preloadForm || !GameEntry::GEInstance()) return;
  if (UIComponent* ui = GameEntry::UI())
    ui->ShowUIForms(*m_preloadForm, UIPreloadViewModel{min, max, static_cast<float>(cur)});
}

void ProcessPreload::ClosePreLoadView() {
  if (GameEntry* entry = GameEntry::GEInstance()) {
    // InitData runs before the loading form is unloaded, so the form still covers the screen
    // meanwhile.
    entry->InitData();
    if (UIComponent* ui = GameEntry::UI(); ui && !_uipreloadType.empty()) ui->ForceUnloadUI(_uipreloadType);
  }
  // Kept last: the process is auto-destroy, so leaving it destroys it. It runs without a game
  // entry too.
  ChangeTo(static_cast<int>(ENUM_PROCESSTYPE::PlayOPMovie));
}

}  // namespace avg
