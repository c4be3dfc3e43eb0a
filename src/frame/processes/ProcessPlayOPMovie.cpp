/*
 * Plays the opening movie and changes to the login when it ends. The movie's end and a missing
 * player both lead to OnMovieComplete, which acts only while the process is enabled.
 */
#include "src/frame/processes/ProcessPlayOPMovie.h"

#include "engine/core/Format.h"
#include "engine/core/Ref.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/Log.h"
#include "src/frame/GameEntry.h"
#include "src/story/movie/GameMovie.h"

namespace avg {

int ProcessPlayOPMovie::ProcessType() const { return static_cast<int>(ENUM_PROCESSTYPE::PlayOPMovie); }

void ProcessPlayOPMovie::OnEnter(std::any userData) {
  ProcessBase::OnEnter(std::move(userData));
  // The end callback may run after this component is destroyed, so it holds a Ref.
  engine::Ref<ProcessPlayOPMovie> self(this);
  auto end = [self] {
    if (ProcessPlayOPMovie* p = self.Get()) p->OnMovieComplete();
  };
  GameMovie* movie = GameEntry::GameMovieMgr();
  if (!movie) {
    Log::Plain::Warning(engine::Format("ProcessPlayOPMovie: no movie player; {0} is skipped", kMoviePath));
    // The base OnEnter has already enabled the component, so the check in OnMovieComplete passes.
    OnMovieComplete();
    return;
  }
  movie->PlayMovie(kMoviePath, std::move(end), kMovieId);
}

void ProcessPlayOPMovie::OnMovieComplete() {
  // A movie that ends after the flow has moved on does not pull it back.
  if (!Enabled()) return;
  ChangeTo(static_cast<int>(ENUM_PROCESSTYPE::SDKLogin));
}

}  // namespace avg
