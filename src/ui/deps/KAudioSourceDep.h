#pragma once
// Loads the clip of an audio source by path (the clip's loader is not held,
// so destroying the component leaves the clip loaded).
#include "src/ui/deps/KAssetDep.h"

namespace avg {

class KAudioSourceDep : public KAssetDep {
 protected:
  void DoProcess(const std::string& resourcePath) override;
  engine::Component* FindDependency() const override;
};

}  // namespace avg
