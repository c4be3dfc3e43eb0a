#pragma once
// Plays an animator controller (engine/assets/AnimatorControllerData.h) on
// its object: one layer, the current state's clip sampled onto the objects
// below, transitions by parameters and exit time, clip events sent by method
// name to the components of the object.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/AnimatorControllerData.h"
#include "engine/canvas/Template.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;            // the state's name; empty without a controller
  float normalizedTime = 0;    // whole loops plus the fraction of the current one
  float length = 0;            // the clip's length in seconds
  bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component, public TemplateLoadable {
 public:
  // Template fields: "controller" (asset), "speed" (number).
  void LoadFields(const TemplateFields& fields) override;

  void SetController(std::shared_ptr<const AnimatorControllerData> controller);
  const AnimatorControllerData* Controller() const { return controller_.get(); }

  // Parameters by name; an unknown name is logged once and ignored.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Layer 0 is the only layer.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // Jumps to a state at a normalised time.
  void Play(std::string_view state, float normalizedTime = 0);

  float speed = 1;

  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<const AnimatorControllerData> controller_;
  std::unordered_map<std::string, float> params_;
  const AnimatorState* current_ = nullptr;
  float time_ = 0;  // seconds in the current state
};

// Registers "Animator" with the component registry and the template loader.
void RegisterAnimComponents();

}  // namespace engine
