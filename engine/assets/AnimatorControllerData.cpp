/*
 * Parses a controller's JSON into structs and refuses the whole of it at the first error. FromJson
 * reads the parameters, then each state with its clip and transitions, and only then checks the
 * names that refer to other entries. The helpers throw AssetDataError from wherever they stand in
 * the tree; FromJson catches it, logs one line and returns null, so a caller gets a complete
 * controller or none.
 */
#include "engine/assets/AnimatorControllerData.h"

#include <algorithm>
#include <set>

#include "engine/assets/AssetJson.h"
#include "engine/assets/AssetKinds.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

using namespace assetjson;

namespace {

AnimatorParameter::Type ParameterType(const std::string& t) {
  if (t == "float") return AnimatorParameter::Type::Float;
  if (t == "int") return AnimatorParameter::Type::Int;
  if (t == "bool") return AnimatorParameter::Type::Bool;
  if (t == "trigger") return AnimatorParameter::Type::Trigger;
  throw AssetDataError(Format("unknown parameter type \"{0}\"", t));
}

AnimatorCondition::Mode ConditionMode(const std::string& m) {
  using M = AnimatorCondition::Mode;
  if (m == "if") return M::If;
  if (m == "ifNot") return M::IfNot;
  if (m == "greater") return M::Greater;
  if (m == "less") return M::Less;
  if (m == "equals") return M::Equals;
  if (m == "notEqual") return M::NotEqual;
  throw AssetDataError(Format("unknown condition mode \"{0}\"", m));
}

// Serves both the states' own lists and the any-state list. Target and parameter names are kept as
// text and not looked up here, because the states may not all be read yet; the check in FromJson
// does that.
std::vector<AnimatorTransition> Transitions(const Json& list) {
  std::vector<AnimatorTransition> out;
  for (const Json& t : list) {
    Object(t, "a transition");
    AnimatorTransition tr;
    tr.to = RequiredText(t, "to");
    tr.hasExitTime = Boolean(t, "hasExitTime", false);
    tr.exitTime = Number(t, "exitTime", 1);
    tr.duration = Number(t, "duration", 0);
    if (tr.duration < 0) throw AssetDataError(Format("transition to \"{0}\": negative duration", tr.to));
    for (const Json& c : Array(t, "conditions")) {
      Object(c, "a condition");
      AnimatorCondition cond;
      cond.parameter = RequiredText(c, "parameter");
      cond.mode = ConditionMode(Text(c, "mode", "if"));
      cond.threshold = Number(c, "threshold", 0);
      tr.conditions.push_back(std::move(cond));
    }
    out.push_back(std::move(tr));
  }
  return out;
}

// A curve may carry numeric keys, sprite keys, both or neither; nothing here ties them to the
// property name. Curves keep their file order, while events are sorted at the end.
AnimationClipData Clip(const Json& c) {
  Object(c, "\"clip\"");
  AnimationClipData clip;
  clip.length = Number(c, "length", 0);
  clip.loop = Boolean(c, "loop", false);
  if (clip.length < 0) throw AssetDataError("clip length must not be negative");
  for (const Json& cv : Array(c, "curves")) {
    Object(cv, "a curve");
    AnimationCurve curve;
    curve.path = Text(cv, "path");
    curve.property = RequiredText(cv, "property");
    std::string interp = Text(cv, "interpolation", "linear");
    if (interp == "linear") curve.interpolation = AnimationCurve::Interpolation::Linear;
    else if (interp == "step") curve.interpolation = AnimationCurve::Interpolation::Step;
    else throw AssetDataError(Format("unknown interpolation \"{0}\"", interp));
    // Each key is compared with the one before it, and equal times pass: 0, 0.5, 0.5 is accepted,
    // while 0.5 followed by 0.4 throws.
    float last = -1;
    for (const Json& k : Array(cv, "keys")) {
      if (!k.is_array() || k.size() != 2) throw AssetDataError("a key must be [time, value]");
      AnimationKey key{NumberValue(k[0], "key time"), NumberValue(k[1], "key value")};
      if (key.time < last) throw AssetDataError(Format("curve \"{0}\": keys out of time order", curve.property));
      last = key.time;
      curve.keys.push_back(key);
    }
    // Sprite keys have a time order of their own, so the tracker starts again: numeric keys ending
    // at 1 must not make a sprite key at 0 fail.
    last = -1;
    for (const Json& k : Array(cv, "sprites")) {
      AssetRef ref;
      // The order of the tests matters: k must be known to be a pair before k[1] is read.
      if (!k.is_array() || k.size() != 2 || !AssetResolver::ParseRef(k[1], ref))
        throw AssetDataError("a sprite key must be [time, sprite reference]");
      float t = NumberValue(k[0], "key time");
      if (t < last) throw AssetDataError(Format("curve \"{0}\": keys out of time order", curve.property));
      last = t;
      curve.sprites.emplace_back(t, std::move(ref));
    }
    clip.curves.push_back(std::move(curve));
  }
  for (const Json& e : Array(c, "events")) {
    Object(e, "an event");
    AnimationEvent ev;
    ev.time = Number(e, "time", 0);
    ev.function = RequiredText(e, "function");
    ev.stringParameter = Text(e, "string");
    ev.floatParameter = Number(e, "float", 0);
    ev.intParameter = Integer(e, "int", 0);
    clip.events.push_back(std::move(ev));
  }
  // The sort is stable, so events at the same time keep their file order: A at 0.5, B at 0.2 and C
  // at 0.5 become B, A, C.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return clip;
}

}  // namespace

std::shared_ptr<AnimatorControllerData> AnimatorControllerData::FromJson(std::string name, const Json& data,
                                                                         std::string_view what) {
  try {
    Object(data, "controller");
    auto ctl = std::make_shared<AnimatorControllerData>();
    ctl->name = std::move(name);
    std::set<std::string> seen;
    for (const Json& p : Array(data, "parameters")) {
      Object(p, "a parameter");
      AnimatorParameter param;
      param.name = RequiredText(p, "name");
      param.type = ParameterType(Text(p, "type", "float"));
      // A JSON true or false becomes 1 or 0 here; any other default, or a missing one, goes
      // through Number with 0 as the fallback.
      if (auto d = p.find("default"); d != p.end() && d->is_boolean()) param.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
      else param.defaultValue = Number(p, "default", 0);
      if (!seen.insert(param.name).second) throw AssetDataError(Format("parameter \"{0}\" given twice", param.name));
      ctl->parameters.push_back(std::move(param));
    }
    // Parameters and states are separate name spaces, so a state may share a parameter's name.
    seen.clear();
    for (const Json& s : Array(data, "states")) {
      Object(s, "a state");
      AnimatorState st;
      st.name = RequiredText(s, "name");
      st.speed = Number(s, "speed", 1);
      // A state without "clip" keeps the default one: length 0, no curves, no events.
      if (auto c = s.find("clip"); c != s.end()) st.clip = Clip(*c);
      st.transitions = Transitions(Array(s, "transitions"));
      if (!seen.insert(st.name).second) throw AssetDataError(Format("state \"{0}\" given twice", st.name));
      ctl->states.push_back(std::move(st));
    }
    ctl->anyStateTransitions = Transitions(Array(data, "anyStateTransitions"));
    // With no states the fallback is empty and the test below is skipped, so a controller without
    // states still loads.
    ctl->defaultState = Text(data, "defaultState", ctl->states.empty() ? "" : ctl->states.front().name);
    if (!ctl->defaultState.empty() && !ctl->FindState(ctl->defaultState))
      throw AssetDataError(Format("default state \"{0}\" does not exist", ctl->defaultState));

    // Must run after all states are stored: "idle" may lead to "open" though "open" comes later in
    // the file.
    auto check = [&](const std::vector<AnimatorTransition>& list) {
      for (const auto& t : list) {
        if (!ctl->FindState(t.to)) throw AssetDataError(Format("transition to missing state \"{0}\"", t.to));
        for (const auto& c : t.conditions)
          if (!ctl->FindParameter(c.parameter))
            throw AssetDataError(Format("condition on missing parameter \"{0}\"", c.parameter));
      }
    };
    for (const auto& s : ctl->states) check(s.transitions);
    check(ctl->anyStateTransitions);
    return ctl;
  } catch (const std::exception& e) {
    Log::Error(Format("Animator controller {0}: {1}", what, e.what()));
    return nullptr;
  }
}

// The pointer leads into the states vector and holds until that vector changes. FromJson refuses
// duplicate names, so the first match is the only one in what it returns.
const AnimatorState* AnimatorControllerData::FindState(std::string_view state) const {
  for (const auto& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

const AnimatorParameter* AnimatorControllerData::FindParameter(std::string_view parameter) const {
  for (const auto& p : parameters)
    if (p.name == parameter) return &p;
  return nullptr;
}

}  // namespace engine
