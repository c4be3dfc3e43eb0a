#pragma once
// A dependency that loads nothing and so never finishes.
#include "src/ui/deps/KAssetDep.h"

namespace avg {

class KMaterialDep : public KAssetDep {
 protected:
  void DoProcess(const std::string&) override {}
  engine::Component* FindDependency() const override { return nullptr; }
};

}  // namespace avg
