#pragma once
// The movie gallery.
namespace avg {

class AppreciateMovieSystem {
 public:
};

}  // namespace avg
