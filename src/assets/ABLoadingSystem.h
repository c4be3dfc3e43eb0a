#pragma once
// Bundles loaded one after another before the story world. Nothing fills it
// yet, so its tick returns at once.
namespace avg {

class ABLoadingSystem {
 public:
  void UpdateLoading() {}
};

}  // namespace avg
