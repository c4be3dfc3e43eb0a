/*
 * Copies a range into a vector and tests membership by linear search, for whatever std::begin and
 * std::end accept.
 */
#pragma once
// Sequence helpers of the framework.
#include <algorithm>
#include <iterator>
#include <vector>

namespace avg {

class CorvexToolExtensions {
 public:
  template <typename Range>
  static auto KToList(const Range& source) {
    using T = std::decay_t<decltype(*std::begin(source))>;
    // T has lost reference and const, so the vector holds its own copies.
    return std::vector<T>(std::begin(source), std::end(source));
  }
  template <typename Range, typename T>
  static bool KContains(const Range& source, const T& value) {
    return std::find(std::begin(source), std::end(source), value) != std::end(source);
  }
};

}  // namespace avg
