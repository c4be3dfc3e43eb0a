#pragma once
// Loads the sprite of a canvas image by path.
#include "src/ui/deps/KAssetDep.h"

namespace avg {

class KImageDep : public KAssetDep {
 protected:
  void DoProcess(const std::string& resourcePath) override;
  engine::Component* FindDependency() const override;
};

}  // namespace avg
