#pragma once
// An animator controller as data: parameters, states with their clips and
// transitions. The animator component plays it; this is only its form,
// read from "<name>.controller.json" entries (see docs/assets.md):
//
//   { "parameters": [{ "name": "show", "type": "trigger" },
//                    { "name": "speed", "type": "float", "default": 1 }],
//     "defaultState": "idle",
//     "states": [{ "name": "idle", "speed": 1,
//                  "clip": { "length": 1, "loop": true,
//                            "curves": [{ "path": "Body", "property": "alpha",
//                                         "interpolation": "linear",
//                                         "keys": [[0, 0], [1, 1]] },
//                                       { "path": "", "property": "sprite",
//                                         "sprites": [[0, {"bundle": "role/a", "asset": "eyes", "sprite": "open"}],
//                                                     [0.9, "eyes_shut"]] }],
//                            "events": [{ "time": 0.5, "function": "OnShown",
//                                         "string": "", "float": 0, "int": 0 }] },
//                  "transitions": [{ "to": "open", "hasExitTime": false, "exitTime": 1,
//                                    "duration": 0,
//                                    "conditions": [{ "parameter": "show", "mode": "if" }] }] }],
//     "anyStateTransitions": [] }
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/canvas/Template.h"

namespace engine {

struct AnimatorParameter {
  enum class Type { Float, Int, Bool, Trigger };
  std::string name;
  Type type = Type::Float;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string to;
  bool hasExitTime = false;
  float exitTime = 1;   // normalised time of the source state
  float duration = 0;   // seconds of cross-fade
  std::vector<AnimatorCondition> conditions;  // all must hold
};

struct AnimationKey {
  float time = 0;
  float value = 0;
};

struct AnimationCurve {
  enum class Interpolation { Linear, Step };
  std::string path;      // slash path below the animated object ("" for itself)
  std::string property;  // "alpha", "localPosition.x", "sprite", ...
  Interpolation interpolation = Interpolation::Linear;
  std::vector<AnimationKey> keys;                          // numeric curves
  std::vector<std::pair<float, AssetRef>> sprites;         // sprite curves: time, sprite reference (stepped)
};

struct AnimationEvent {
  float time = 0;
  std::string function;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

struct AnimationClipData {
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;  // sorted by time
};

struct AnimatorState {
  std::string name;
  float speed = 1;
  AnimationClipData clip;
  std::vector<AnimatorTransition> transitions;
};

class AnimatorControllerData {
 public:
  // Null (logged, naming `what`) when the data is malformed: unknown
  // parameter types or condition modes, duplicate names, transitions to
  // missing states, conditions on missing parameters, keys out of order.
  static std::shared_ptr<AnimatorControllerData> FromJson(std::string name, const nlohmann::json& data,
                                                          std::string_view what);

  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::string defaultState;  // the first state when not given
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;

  const AnimatorState* FindState(std::string_view state) const;
  const AnimatorParameter* FindParameter(std::string_view parameter) const;
};

}  // namespace engine
