#pragma once
// Plays an animator controller (engine/assets/AnimatorControllerData.h) on
// its object: one layer, the current state's clip sampled onto the objects
// below, transitions by parameters and exit time, clip events sent by method
// name to the components of the object. docs/anim.md has the rules.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/assets/AnimatorControllerData.h"
#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;            // the state's name; empty without a controller
  float normalizedTime = 0;    // whole loops plus the fraction of the current one
  float length = 0;            // the clip's length in seconds (one frame for an empty clip)
  bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component, public TemplateLoadable {
 public:
  // Finds the sprite a sprite key names.
  using SpriteResolver = std::function<std::shared_ptr<Sprite>(const AssetRef&)>;

  // The length an empty clip (length 0) counts as: one frame at 30 per second.
  static constexpr float kEmptyClipLength = 1.0f / 30;

  Animator() = default;
  // A copy (Instantiate) shares the controller, its resolved sprites and the
  // speed, and starts afresh: default state, default parameter values, its
  // curves bound to its own tree.
  Animator(const Animator& other);

  // Template fields: "controller" (asset), "speed" (number). The sprite keys
  // of the controller are resolved through the template's asset callbacks
  // here, while they are valid.
  void LoadFields(const TemplateFields& fields) override;

  // Parameters go back to their defaults; once started, the default state is
  // entered at once. The controller must not change after it is handed over.
  void SetController(std::shared_ptr<const AnimatorControllerData> controller);
  const AnimatorControllerData* Controller() const { return controller_.get(); }
  const std::shared_ptr<const AnimatorControllerData>& SharedController() const { return controller_; }

  // Resolves the controller's sprite keys (now, and for each later
  // controller), for animators made in code.
  void SetSpriteResolver(SpriteResolver resolver);

  // Parameters by name; an unknown name or a parameter of another type is
  // logged once and ignored (getters answer 0 / false).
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
  // Jumps to a state at a normalised time (before Start: the state Start
  // enters). An unknown state is logged and ignored.
  void Play(std::string_view state, float normalizedTime = 0);
  // Finds the current state's targets again (after the tree below changed).
  void Rebind();

  float speed = 1;

  void Start() override;
  void Update() override;
  void OnCloned(const CloneMap& map) override;

  // The controller in the form the animator runs it; shared by every
  // animator of the same controller in a run. The cache that shares them
  // ends with the run (Runtime::AtEndOfEveryRun, registered in
  // Animator.cpp): an animator kept past its run keeps its program, and the
  // next run compiles the controller again.
  struct Program;
  struct SpriteTable;

 private:
  enum class Target : std::uint8_t { Object, Rect, Group, Graphic, Image, SpriteRenderer };
  struct Binding {
    Ref<GameObject> object;
    Ref<Component> component;  // empty for transform and activation curves
    const AnimationCurve* curve = nullptr;
    const std::vector<std::shared_ptr<Sprite>>* sprites = nullptr;
    std::uint8_t property = 0;
    Target target = Target::Object;
    int lastSprite = -1;
  };

  int ParameterIndex(std::string_view name, int wantedType, const char* call) const;
  void ResetParameters();
  void Enter(int state, float time);
  void EntrySampleAndEvents();
  void Bind();
  bool BindCurve(int curveIndex, Binding& b);
  void Sample();
  // Events whose time lies in (from, to] of clip time (from included when
  // `includeFrom`); false when an event handler changed the state or
  // destroyed the animator.
  bool FireEvents(float from, float to, bool includeFrom);
  bool SendEvent(const AnimationEvent& e, const std::any& arg);
  bool CheckTransitions(float previousNormalized);
  void WarnOnce(std::string key, const std::string& text) const;
  void WarnCurveOnce(int curveIndex, const std::string& why) const;

  std::shared_ptr<const AnimatorControllerData> controller_;
  std::shared_ptr<const Program> program_;
  std::shared_ptr<const SpriteTable> sprites_;
  std::shared_ptr<const SpriteResolver> resolver_;
  std::vector<float> params_;  // by the controller's parameter order
  int current_ = -1;           // state index; -1: none
  int pendingState_ = -1;      // Play before Start
  float pendingTime_ = 0;
  float time_ = 0;             // seconds in the current state
  std::uint32_t entries_ = 0;  // counts state entries (handlers may Play)
  std::uint32_t binds_ = 0;    // counts target look-ups (bindings_ was rebuilt)
  bool entryPending_ = false;  // entered while frozen: sample on the next frame that runs
  std::vector<Binding> bindings_;
  std::vector<Ref<Component>> receivers_;  // reused by event dispatch
  int sending_ = 0;
  mutable std::unordered_set<std::string> warned_;
};

// Registers "Animator" with the component registry and the template loader
// (registries of the program: they stay across runs).
void RegisterAnimComponents();

}  // namespace engine
