#pragma once
// Bundles loaded one after another before the story world. Nothing fills it
// yet, so its tick returns at once.
namespace avg {

class AssetFileLoader;

class ABLoadingSystem {
 public:
  void UpdateLoading() {}
  // The bundle facade hands over every picture, atlas, character and effect
  // loader; the system keeps none of them.
  void AddFileLoader(AssetFileLoader*) {}
};

}  // namespace avg
