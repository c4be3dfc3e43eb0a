#pragma once
// Plays a full-screen movie named in the movie table and holds its batch
// until the movie has ended: played to its end, stopped by a tap, or ended
// by the movie player because it could not play. A name the table lacks
// plays nothing and the batch goes on at once.
#include <cstdint>
#include <string>
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class MoviePlayAction : public ActionBase {
 public:
  // The first movie-table row (in id order) whose MovieName is `moviename`.
  explicit MoviePlayAction(std::string_view moviename = {});

  void Do() override;

  const std::string& MoviePath() const { return moviepath; }
  std::uint32_t MovieId() const { return movieid; }

 private:
  std::string moviepath;
  std::uint32_t movieid = 0;
};

}  // namespace avg
