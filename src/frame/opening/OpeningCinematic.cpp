/*
 * Start puts the player's target texture on the screen image and plays the first readable movie.
 * Update then polls the player's status and asks PlayNext for another whenever one has ended. Once
 * the list is used up, JumpScene tries to leave the scene, one time only. curIdx carries the
 * position in the list from call to call.
 */
#include "src/frame/opening/OpeningCinematic.h"

#include <cstdint>
#include <optional>

#include "engine/canvas/RawImage.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/movie/MoviePlayer.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "src/core/Log.h"
#include "src/story/older/AVGStage.h"

namespace avg {

void OpeningCinematic::LoadFields(const engine::TemplateFields& fields) {
  moviePlayer = fields.ComponentRef<engine::MoviePlayer>("moviePlayer");
  movies = fields.Strings("movies");
  nextScene = fields.String("nextScene");
  luaFile = fields.String("luaFile");
  luaFunc = fields.String("luaFunc");
}

// The copied reference still names the source's player, so it is passed through the clone map.
void OpeningCinematic::OnCloned(const engine::CloneMap& map) { moviePlayer = map.Map(moviePlayer); }

void OpeningCinematic::Start() {
  // A player set by the template wins; the one on this object is only the fallback.
  if (!moviePlayer.Get()) moviePlayer = Owner().GetComponent<engine::MoviePlayer>();
  engine::MoviePlayer* player = moviePlayer.Get();
  if (!player) {
    Log::Plain::Error(engine::Format("[OpeningCinematic] {0} has no movie player; no movie plays", Owner().Name()));
    return;
  }
  if (engine::RawImage* screen = player->Owner().GetComponent<engine::RawImage>()) screen->SetTexture(player->Target());
  PlayNext();
}

bool OpeningCinematic::PlayNext() {
  engine::MoviePlayer* player = moviePlayer.Get();
  while (player && curIdx >= 0 && static_cast<std::size_t>(curIdx) < movies.size()) {
    // curIdx moves on before the file is read, so an unreadable movie is passed over instead of
    // being tried forever. With two movies and the second unreadable, the call after the first
    // starts at 1, fails, leaves curIdx at 2 and returns false.
    const std::string& path = movies[curIdx++];
    std::optional<std::vector<std::uint8_t>> bytes =
        engine::File::ReadBytes(engine::File::Join(engine::Paths::PackedDataPath(), path));
    if (!bytes) {
      Log::Plain::Error(engine::Format("[OpeningCinematic] Cannot read the movie {0}; it is skipped", path));
      continue;
    }
    player->SetData(std::move(*bytes));
    player->SetSpeed(1);
    player->Play();
    return true;
  }
  return false;
}

void OpeningCinematic::Update() {
  engine::MoviePlayer* player = moviePlayer.Get();
  if (!player) return;
  // A movie that failed (unreadable, undecodable) counts as ended, so the
  // list goes on instead of waiting for an end that never comes.
  const engine::MovieStatus status = player->Status();
  if (status != engine::MovieStatus::PlayEnd && status != engine::MovieStatus::Error &&
      status != engine::MovieStatus::Stop)
    return;
  if (PlayNext()) return;
  JumpScene();
}

void OpeningCinematic::JumpScene() {
  if (nextScene.empty() || m_jumped) return;
  // Set before the attempt: Update comes back here each frame while the player stays ended, and a
  // scene that cannot be loaded would otherwise be tried and logged every time.
  m_jumped = true;
  // With a story file the older scene-based driver plays it in its scene
  // "Game"; without one the list moves on to the named scene.
  const bool left = luaFile.empty() ? AVGStage::JumpScene(nextScene, {}, {})
                                    : AVGStage::JumpScene(AVGStage::kSceneName, luaFile, luaFunc);
  if (!left) Log::Plain::Error(engine::Format("[OpeningCinematic] {0} stays: the next scene cannot be loaded", Owner().Name()));
}

}  // namespace avg
