#pragma once
// An empty base for per-scene systems; every operation does nothing.
namespace avg {

class BaseSceneSystem {
 public:
  virtual ~BaseSceneSystem() = default;
  virtual void Update(float /*delayTime*/, float /*realDelayTime*/) {}
  virtual void InitScene() {}
  virtual void ExitScene() {}
  virtual void ClearData() {}
};

}  // namespace avg
