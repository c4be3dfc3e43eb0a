#include "src/story/movie/MoviePlayAction.h"

#include "engine/core/Format.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/story/movie/GameMovie.h"

namespace avg {

MoviePlayAction::MoviePlayAction(std::string_view moviename) {
  args = std::string(moviename);
  target = ClassName();
  if (moviename.empty()) return;
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return;
  T_DB<S_MovieResource_DB>& table = db->MovieResourceDB;
  table.ResetByOrder();
  while (const S_MovieResource_DB* row = table.GetDataByOrder()) {
    if (row->MovieName != moviename) continue;
    moviepath = row->MoviePath;
    movieid = row->id;
    break;
  }
}

void MoviePlayAction::Do() {
  Log::Plain::Debug(engine::Format("{0}: Do ({1})", ClassName(), args));
  state = ActionState::Complete;
  if (moviepath.empty()) {
    Log::Plain::Warning(engine::Format("MoviePlayAction: the movie table has no movie \"{0}\"; nothing plays", args));
    ReportEnd();
    return;
  }
  GameMovie* movie = GameRegistry::Get<GameMovie>();
  if (!movie) {
    Log::Plain::Error(engine::Format("MoviePlayAction: no movie player; \"{0}\" is skipped", args));
    ReportEnd();
    return;
  }
  // The ticket, not the command: the movie may end after the command has
  // left the task list (a teardown), and then it counts for nothing.
  movie->PlayMovie(moviepath, [ticket = EndTicket()] { ticket.Report(); }, movieid);
}

}  // namespace avg
