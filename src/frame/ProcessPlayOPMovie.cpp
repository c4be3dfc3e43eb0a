#include "src/frame/ProcessPlayOPMovie.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "src/frame/ENUM_PROCESSTYPE.h"

namespace avg {

int ProcessPlayOPMovie::ProcessType() const { return static_cast<int>(ENUM_PROCESSTYPE::PlayOPMovie); }

void ProcessPlayOPMovie::OnEnter(std::any userData) {
  ProcessBase::OnEnter(std::move(userData));
  if (!playMovie) {
    engine::Log::Warning(engine::Format("ProcessPlayOPMovie: no movie player; {0} is skipped", kMoviePath));
    OnMovieComplete();
    return;
  }
  engine::Ref<ProcessPlayOPMovie> self(this);
  playMovie(kMoviePath, [self] {
    if (ProcessPlayOPMovie* p = self.Get()) p->OnMovieComplete();
  }, kMovieId);
}

void ProcessPlayOPMovie::OnMovieComplete() {
  // A movie that ends after the flow has moved on does not pull it back.
  if (!Enabled()) return;
  ChangeTo(static_cast<int>(ENUM_PROCESSTYPE::SDKLogin));
}

}  // namespace avg
