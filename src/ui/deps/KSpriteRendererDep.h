#pragma once
// Loads the sprite of a sprite renderer by path.
#include "src/ui/deps/KAssetDep.h"

namespace avg {

class KSpriteRendererDep : public KAssetDep {
 protected:
  void DoProcess(const std::string& resourcePath) override;
  engine::Component* FindDependency() const override;
};

}  // namespace avg
