#pragma once
// The opening movie; its end moves on to the login.
#include <functional>
#include <string>

#include "src/frame/processes/ProcessBase.h"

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
  // Without the registry's movie player the movie is skipped (logged) and
  // the flow moves on.
};

}  // namespace avg
