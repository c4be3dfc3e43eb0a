#pragma once
// The full-screen movie player on the registry's object. It plays a movie
// file from the packed data through the scene's movie component, shows the
// movie's display objects while it plays, puts the click mask into its movie
// state so that a tap stops the movie, unlocks the movie for the gallery and
// calls the caller back once when the movie has ended.
//
// Template fields:
//   "movieComponent"  the MoviePlayer that plays the movie (component reference)
//   "movieRoot"       the root of the movie's display objects (object
//                     reference); unset: the parent of the movie component's
//                     object. Its child "Camera" shows the movie.
//
// Every way a movie stops showing ends it the same way: the player reaching
// its end, a stop (a tap), an error of the player, a file that cannot be
// read, and a new PlayMovie while one plays. Each hides the root, sets the
// mask state back to None and calls the stored handle exactly once, so a
// caller waiting for the end (the opening movie's flow, a story batch) never
// waits for ever.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
class MoviePlayer;
class RawImage;
}  // namespace engine

namespace avg {

class GameMovie : public engine::Component, public engine::TemplateLoadable {
 public:
  // Unlocks `unlockid` in the movie gallery first when it is not 0. An empty
  // path then does nothing more (the handle is neither stored nor called).
  // Otherwise plays the movie file at `path` in the packed data folder at the
  // movie volume of this moment and calls `handle` once at its end. A movie
  // already playing is ended first, its own handle called, before the new
  // one starts.
  void PlayMovie(const std::string& path, std::function<void()> handle, std::uint32_t unlockid);
  // Stops the movie while its player plays; the next frame's check then ends
  // it like a finished one.
  void StopMovie();
  // True while a full-screen movie plays.
  bool IsPlay() const { return isPlay; }
  // Adds the id to the main data's movie unlock list (once).
  static void UnlockMovie(std::uint32_t id);

  engine::MoviePlayer* MovieComponent() const { return m_movieComponent.Get(); }
  engine::GameObject* MovieRoot() const { return movieRoot.Get(); }
  engine::Camera* MovieCamera() const { return movieCamera.Get(); }

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Start() override;
  void Update() override;

 private:
  // The start step (root, camera, picture, kept across scene loads); runs
  // once, from Start or from a PlayMovie that comes before it.
  void SetUp();
  // Back to idle: root hidden, mask state None, then the stored handle is
  // taken and called (it may start the next movie).
  void EndMovie();

  engine::Ref<engine::MoviePlayer> m_movieComponent;
  engine::Ref<engine::GameObject> movieRoot;
  engine::Ref<engine::Camera> movieCamera;
  engine::Ref<engine::RawImage> m_movieImage;
  bool isPlay = false;
  std::function<void()> m_PlayCompleteHandle;
  std::string m_path;  // the movie playing, for the log
  bool m_setUp = false;
};

}  // namespace avg
