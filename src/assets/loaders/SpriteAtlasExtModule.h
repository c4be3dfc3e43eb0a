#pragma once
// The framework-module form of SpriteAtlasHelper: its Init routine starts
// answering the engine's atlas requests and ends after one frame.
#include <string>

#include "engine/canvas/SpriteAtlasRequests.h"
#include "src/core/IModuleInitable.h"

namespace avg {

class SpriteAtlasExtModule : public IModuleInitable {
 public:
  ~SpriteAtlasExtModule() override { UnRegister(); }
  engine::Routine Init() override;
  double InitProgress() const override { return initProgress_; }
  void Register();
  void UnRegister();
  void OnRequestAtlas(const std::string& tag, const engine::SpriteAtlasRequests::Answer& callback);

 private:
  double initProgress_ = 0;
  int handler_ = 0;
};

}  // namespace avg
