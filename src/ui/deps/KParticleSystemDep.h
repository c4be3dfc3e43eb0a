#pragma once
// Stops a particle system and switches its drawing off, loads its material
// by path, gives the emitter that material and switches its drawing on
// again, reports, then plays it.
#include <memory>

#include "engine/render/Material.h"
#include "src/ui/deps/KAssetDep.h"

namespace avg {

class KParticleSystemDep : public KAssetDep {
 public:
  // The material the load delivered (none when it failed: the emitter then
  // draws its particles plain).
  const std::shared_ptr<engine::Material>& LoadedMaterial() const { return material_; }

 protected:
  void DoProcess(const std::string& resourcePath) override;
  engine::Component* FindDependency() const override;

 private:
  std::shared_ptr<engine::Material> material_;
};

}  // namespace avg
