#pragma once
// A move along a path from the current position through waypoints, at an
// even speed along the path. Library-internal; see Tween::Path.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Stored as numbers in templates: keep the values.
enum class PathType : int {
  Linear = 0,      // straight lines between the points
  CatmullRom = 1,  // a smooth curve through the points
};

struct PathOptions {
  PathType type = PathType::Linear;
  bool closed = false;  // back to the start point at the end
  // Samples per curve segment for measuring its length (curves only).
  int resolution = 10;
};

namespace detail {

class PathTween final : public TweenCore {
 public:
  PathTween(GameObject* object, bool world, std::vector<Vec3> waypoints, float duration, PathOptions options);

 protected:
  void Startup() override;
  void Render(std::int64_t loop, double fraction, bool fire) override;

 private:
  Vec3 PointAt(float u) const;  // u: segment index + fraction within it
  Vec3 Control(int i) const;

  GameObject* object_;
  bool world_;
  std::vector<Vec3> waypoints_;
  PathOptions options_;
  std::vector<Vec3> points_;  // start, waypoints, start again when closed
  struct Sample {
    float distance;
    float u;
  };
  std::vector<Sample> samples_;  // distance along the path at even steps of u
};

}  // namespace detail
}  // namespace engine
