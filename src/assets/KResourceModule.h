#pragma once
// The framework's resource module (its loaders come with the bundle layer).
namespace avg {

class KResourceModule {
 public:
  // Disposes released loaders and frees assets nothing references any more.
  static void Collect();
};

}  // namespace avg
