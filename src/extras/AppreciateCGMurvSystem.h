#pragma once
// The picture gallery.
namespace avg {

class AppreciateCGMurvSystem {
 public:
};

}  // namespace avg
