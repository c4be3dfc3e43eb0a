#pragma once
// The picture gallery.
namespace avg {

class AppreciateCGMurvSystem {
 public:
  // Releases the loaders of the gallery's pictures (none are loaded before
  // the gallery exists).
  void ReleaseCGAsset() {}
};

}  // namespace avg
