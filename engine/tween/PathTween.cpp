/*
 * Moves an object along a path at an even pace by measuring the path first. Startup collects the
 * points, beginning with the object's position at that moment, and records the distance covered at
 * steps of u. Render turns the eased fraction into a distance, looks up the matching u and places
 * the object at PointAt(u), so it depends on Startup having run.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

PathTween::PathTween(GameObject* object, bool world, std::vector<Vec3> waypoints, float duration, PathOptions options)
    : TweenCore(duration), object_(object), world_(world), waypoints_(std::move(waypoints)), options_(options) {
  // At least 1, as Startup divides by it; the upper bound limits the sample count.
  options_.resolution = std::clamp(options_.resolution, 1, 100);
}

Vec3 PathTween::Control(int i) const {
  const int n = static_cast<int>(points_.size());
  if (i >= 0 && i < n) return points_[static_cast<std::size_t>(i)];
  // For points A, B, C, A, index -1 gives C and index 4 gives B, so the curve passes smoothly
  // through the seam.
  if (options_.closed && n > 2) {
    // The last point repeats the first, so wrap past it.
    return i < 0 ? points_[static_cast<std::size_t>(n - 2)] : points_[1];
  }
  // Open ends: mirror the neighbour so the curve leaves and arrives straight.
  if (i < 0) return points_[0] * 2 - points_[1];
  return points_[static_cast<std::size_t>(n - 1)] * 2 - points_[static_cast<std::size_t>(n - 2)];
}

Vec3 PathTween::PointAt(float u) const {
  const int segments = static_cast<int>(points_.size()) - 1;
  // The end of the path, u = segments, falls in the last segment with t = 1 instead of starting
  // one that does not exist.
  int i = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
  const float t = std::clamp(u - static_cast<float>(i), 0.0f, 1.0f);
  const Vec3 p1 = points_[static_cast<std::size_t>(i)];
  const Vec3 p2 = points_[static_cast<std::size_t>(i + 1)];
  if (options_.type == PathType::Linear) return p1 + (p2 - p1) * t;
  const Vec3 p0 = Control(i - 1), p3 = Control(i + 2);
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

void PathTween::Startup() {
  points_.clear();
  points_.push_back(world_ ? object_->Position() : object_->LocalPosition());
  points_.insert(points_.end(), waypoints_.begin(), waypoints_.end());
  if (options_.closed) points_.push_back(points_.front());
  const int segments = static_cast<int>(points_.size()) - 1;
  // On a straight line distance grows evenly with u, so its two ends are enough.
  const int steps = options_.type == PathType::Linear ? 1 : options_.resolution;
  samples_.clear();
  samples_.reserve(static_cast<std::size_t>(segments * steps + 1));
  float distance = 0;
  Vec3 previous = points_[0];
  samples_.push_back({0, 0});
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= steps; ++k) {
      const float u = static_cast<float>(s) + static_cast<float>(k) / static_cast<float>(steps);
      const Vec3 p = PointAt(u);
      distance += (p - previous).Length();
      previous = p;
      samples_.push_back({distance, u});
    }
  }
}

void PathTween::Render(std::int64_t, double fraction, bool) {
  if (points_.size() < 2) return;
  // Elastic and back curves overshoot, but the path has nothing beyond its ends, so the object
  // waits there.
  const float e = std::clamp(EvaluateEase(ease, static_cast<float>(fraction)), 0.0f, 1.0f);
  const float total = samples_.back().distance;
  float u = 0;
  if (total > 0) {
    const float wanted = e * total;
    auto it = std::lower_bound(samples_.begin(), samples_.end(), wanted,
                               [](const Sample& s, float d) { return s.distance < d; });
    if (it == samples_.end()) {
      u = samples_.back().u;
    } else if (it == samples_.begin()) {
      u = 0;
    } else {
      const Sample& b = *it;
      const Sample& a = *(it - 1);
      const float span = b.distance - a.distance;
      // With samples at distances 0, 2 and 10 for u = 0, 1 and 2, a wanted 6 gives 1 + 1 * 4 / 8 =
      // 1.5.
      u = span > 0 ? a.u + (b.u - a.u) * (wanted - a.distance) / span : b.u;
    }
  }
  const Vec3 p = PointAt(u);
  if (world_)
    object_->SetPosition(p);
  else
    object_->SetLocalPosition(p);
}

}  // namespace engine::detail
