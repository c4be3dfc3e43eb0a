#pragma once
// Stops a particle system, loads its material by path, then plays it again.
#include <memory>

#include "engine/render/Material.h"
#include "src/ui/deps/KAssetDep.h"

namespace avg {

class KParticleSystemDep : public KAssetDep {
 public:
  // The material the load delivered (the emitters draw without one).
  const std::shared_ptr<engine::Material>& LoadedMaterial() const { return material_; }

 protected:
  void DoProcess(const std::string& resourcePath) override;
  engine::Component* FindDependency() const override;

 private:
  std::shared_ptr<engine::Material> material_;
};

}  // namespace avg
