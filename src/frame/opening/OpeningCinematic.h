#pragma once
// Plays a list of movie files (paths in the packed data folder, such as
// "usm/op.usm") one after another, then moves on to the scene `nextScene`
// (none when it is empty); with `luaFile` set, the older scene-based
// driver's scene "Game" plays that story file (its function `luaFunc` when
// set) instead. A RawImage on the player's object shows the pictures.
//
// Template fields: "moviePlayer" (component reference; default: the
// MoviePlayer on this object), "movies" (list of paths), "nextScene",
// "luaFile", "luaFunc".
#include <string>
#include <vector>

#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MoviePlayer;
}

namespace avg {

class OpeningCinematic : public engine::Component, public engine::TemplateLoadable {
 public:
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Start() override;
  void Update() override;

  engine::Ref<engine::MoviePlayer> moviePlayer;
  std::vector<std::string> movies;
  // Index of the next movie to play.
  int curIdx = 0;
  std::string nextScene;
  std::string luaFile;
  std::string luaFunc;

 private:
  // Plays the movie at curIdx and moves curIdx past it; a movie that cannot
  // be read is logged and passed over. False when none was left to play.
  bool PlayNext();
  void JumpScene();
  bool m_jumped = false;
};

}  // namespace avg
