#pragma once
// The opening movie; its end moves on to the login.
#include <functional>
#include <string>

#include "src/frame/ProcessBase.h"

namespace avg {

class ProcessPlayOPMovie : public ProcessBase {
 public:
  static constexpr const char* kMoviePath = "usm/op.usm";
  // The movie gallery entry unlocked as the movie starts.
  static constexpr int kMovieId = 13;

  int ProcessType() const override;
  void OnEnter(std::any userData) override;
  // Changes to SDKLogin while this process is current.
  void OnMovieComplete();

  // Plays a full-screen movie from the packed data, unlocks its gallery
  // entry and calls onComplete at its end. The movie player is not part of
  // the game yet; whoever provides it connects it here. Unconnected, the
  // movie is skipped (logged) and the flow moves on at once.
  std::function<void(const std::string& path, std::function<void()> onComplete, int unlockId)> playMovie;
};

}  // namespace avg
