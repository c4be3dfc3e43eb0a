#pragma once
// The framework's base of scene components: a cached object and transform,
// destroy events (the component's own first, then the one every
// KBehaviour shares), a time scale, and the application-quit flag that the
// first KBehaviour to see the quit sets for everybody.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace avg {

class KBehaviour : public engine::Component {
 public:
  using DestroyHandler = std::function<void(KBehaviour&)>;

  engine::GameObject& CachedSceneObject() { return Owner(); }
  // The transform lives on the object here, so both caches are the object.
  engine::GameObject& CachedTransform() { return Owner(); }

  virtual float TimeScale() const { return _TimeScale; }
  virtual void SetTimeScale(float scale) { _TimeScale = scale; }

  void Delete() { Delete(0); }
  // Destroys the whole object after `time` seconds (0: at the end of the
  // frame); nothing once the application quits.
  virtual void Delete(float time);
  // Destroys this component only.
  virtual void DeleteSelf();

  bool IsDestroyed() const { return m_isDestroyed; }
  static bool IsApplicationQuited() { return s_isApplicationQuited; }

  // This component's destroy event, and the one raised for every KBehaviour.
  std::vector<DestroyHandler> DestroyEvent;
  static std::vector<DestroyHandler>& StaticDestroyEvent();
  static std::vector<std::function<void()>>& ApplicationQuitEvent();

  void OnDestroy() override;
  void OnApplicationQuit() override;

  // A new run starts with nobody quitting and no shared subscribers.
  static void ResetStatics();

 protected:
  // The destroy step; classes that override OnDestroy call it last.
  virtual void OnDestroyStep();

 private:
  bool m_isDestroyed = false;
  float _TimeScale = 1;
  static inline bool s_isApplicationQuited = false;
};

}  // namespace avg
