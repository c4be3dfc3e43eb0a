/*
 * Plays keyed clips on an object and its children as a state machine. A controller's data is
 * compiled into a shared Program, where names become indexes and unusable curves and transitions
 * are logged and skipped; each Animator keeps its own parameters, time and bindings. Enter makes a
 * state current and binds its curves to objects; Update then advances the time, samples the
 * curves, fires the clip's events and last tests the transitions. Handlers and activation changes
 * can play another state or destroy the animator midway, so the code compares entries_ or binds_
 * and checks a Ref to itself before it goes on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <unordered_map>

#include "engine/anim/ParticleSystem.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Kept as one byte per curve in State::properties, so sampling switches on a number instead of
// comparing names. Build also uses kUnknown for a known property whose curve has no keys, and Bind
// skips both kinds.
enum Property : std::uint8_t {
  kUnknown,
  kAlpha,
  kColorR,
  kColorG,
  kColorB,
  kColorA,
  kPosX,
  kPosY,
  kPosZ,
  kAnchoredX,
  kAnchoredY,
  kScaleX,
  kScaleY,
  kScaleZ,
  kEulerX,
  kEulerY,
  kEulerZ,
  kActive,
  kEnabled,
  kFillAmount,
  kSprite,
};

// The programs made in this run, by controller. Only weak: an animator holds
// its own program. The cache is the run's and goes with it, so the next run
// compiles (and reports on) its controllers afresh, and an entry keyed by
// the address of a controller of an earlier run can never answer for one of
// this run.
using ProgramCacheMap = std::unordered_map<const AnimatorControllerData*, std::weak_ptr<const Animator::Program>>;
// A local static is made on first use, so the map does not depend on the order in which globals
// are initialised.
ProgramCacheMap& ProgramCache() {
  static ProgramCacheMap cache;
  return cache;
}

// The constant exists to run the registration during static initialisation; its value is not read.
[[maybe_unused]] const bool kProgramsEndWithEachRun = Runtime::AtEndOfEveryRun([](Runtime&) { ProgramCache().clear(); });

// The match is exact and case-sensitive. The map's keys are views of string literals, which live
// as long as the program.
Property PropertyOf(std::string_view p) {
  static const std::unordered_map<std::string_view, Property> names = {
      {"alpha", kAlpha},
      {"color.r", kColorR},
      {"color.g", kColorG},
      {"color.b", kColorB},
      {"color.a", kColorA},
      {"localPosition.x", kPosX},
      {"localPosition.y", kPosY},
      {"localPosition.z", kPosZ},
      {"anchoredPosition.x", kAnchoredX},
      {"anchoredPosition.y", kAnchoredY},
      {"localScale.x", kScaleX},
      {"localScale.y", kScaleY},
      {"localScale.z", kScaleZ},
      {"localEulerAngles.x", kEulerX},
      {"localEulerAngles.y", kEulerY},
      {"localEulerAngles.z", kEulerZ},
      {"active", kActive},
      {"enabled", kEnabled},
      {"fillAmount", kFillAmount},
      {"sprite", kSprite},
  };
  auto it = names.find(p);
  return it == names.end() ? kUnknown : it->second;
}

using ParamType = AnimatorParameter::Type;
using Mode = AnimatorCondition::Mode;

// Passes of a looping clip whose events one frame may fire (a huge frame
// over a tiny clip must not loop for ever).
constexpr long kMaxEventPasses = 64;

// Needs at least one key, and keys sorted by time. Outside the keys the first or last value holds.
// With keys (0, 2) and (1, 6), t = 0.25 gives 2 + 4 * 0.25 / 1 = 3, or 2 when the curve is
// stepped.
float Evaluate(const AnimationCurve& c, float t) {
  const auto& k = c.keys;
  if (t <= k.front().time) return k.front().value;
  if (t >= k.back().time) return k.back().value;
  // The two returns above leave t strictly between the first and last key, so the iterator is
  // neither begin nor end and the key before it exists. A t exactly on a key makes that key `a`.
  auto it = std::upper_bound(k.begin(), k.end(), t, [](float x, const AnimationKey& key) { return x < key.time; });
  const AnimationKey& b = *it;
  const AnimationKey& a = *(it - 1);
  if (c.interpolation == AnimationCurve::Interpolation::Step) return a.value;
  float span = b.time - a.time;
  return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
}

// The sprite key in force at `t`: the last one at or before it (the first before all).
int SpriteKeyAt(const AnimationCurve& c, float t) {
  const auto& s = c.sprites;
  auto it = std::upper_bound(s.begin(), s.end(), t,
                             [](float x, const std::pair<float, AssetRef>& key) { return x < key.first; });
  // With keys at 0.5 and 1, t = 0.7 finds the second key and gives 1 - 1 = 0, t = 1 finds the end
  // and gives 2 - 1 = 1, and t = 0.2 finds the first key and gives 0.
  return it == s.begin() ? 0 : static_cast<int>(it - s.begin()) - 1;
}

// Handlers declare their argument's type; an event gives its string when it
// has one, else its int, else its float when they are set, else the (empty)
// string, which handlers without an argument ignore.
std::any EventArgument(const AnimationEvent& e) {
  // Zero counts as not set: an event with int 0 and float 1.5 passes the float.
  if (!e.stringParameter.empty()) return e.stringParameter;
  if (e.intParameter != 0) return e.intParameter;
  if (e.floatParameter != 0) return e.floatParameter;
  return std::string();
}

// Bundle "ui", asset "face" and sprite "smile" give "ui:face:smile"; an empty bundle or sprite
// drops out together with its colon. Sample uses the text both in its warning and in the key that
// keeps the warning from repeating.
std::string RefText(const AssetRef& r) {
  std::string s = r.bundle.empty() ? r.asset : r.bundle + ":" + r.asset;
  return r.sprite.empty() ? s : s + ":" + r.sprite;
}

}  // namespace

// ---------------------------------------------------------------- the compiled controller

struct Animator::Program {
  // `parameter` indexes the controller's parameter list and equally params_, which ResetParameters
  // fills in the same order.
  struct Condition {
    int parameter = 0;
    Mode mode = Mode::If;
    float threshold = 0;
    bool trigger = false;
  };
  // `to` is an index into Program::states, and Build drops a transition whose target it cannot
  // find. exitTime is measured in clip lengths, not seconds. consumesTrigger is set when at least
  // one condition tests a trigger parameter.
  struct Transition {
    int to = 0;
    bool hasExitTime = false;
    float exitTime = 1;
    bool consumesTrigger = false;
    std::vector<Condition> conditions;
  };
  // `data` points into the controller that Program::data holds. The properties and eventArguments
  // lists run parallel to the clip's curves and events, so one index serves both sides.
  struct State {
    const AnimatorState* data = nullptr;
    float length = kEmptyClipLength;
    std::vector<std::uint8_t> properties;  // per curve
    std::vector<std::any> eventArguments;  // per event
    std::vector<Transition> transitions;
  };

  // Owning the controller keeps every State::data pointer valid, and the bindings' curve pointers
  // too, for as long as the program lives.
  std::shared_ptr<const AnimatorControllerData> data;
  std::vector<State> states;
  std::vector<Transition> any;
  // Stays -1 only when the controller has no states.
  int defaultState = -1;

  // When two states share a name, the first one answers.
  int StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
      if (states[i].data->name == name) return static_cast<int>(i);
    return -1;
  }

  // Does the name lookups and the checks once per compilation, so animators that share the program
  // neither repeat them nor log the same fault again. A bad curve or transition costs only itself;
  // the rest of the controller still plays.
  static std::shared_ptr<const Program> Build(const std::shared_ptr<const AnimatorControllerData>& c) {
    auto p = std::make_shared<Program>();
    p->data = c;
    const std::string& name = c->name;
    auto paramIndex = [&](const std::string& n) {
      for (std::size_t i = 0; i < c->parameters.size(); ++i)
        if (c->parameters[i].name == n) return static_cast<int>(i);
      return -1;
    };
    // Searches the controller's states, not p->states, which is still being filled while
    // transitions are built: the first state may lead to the last.
    auto stateIndex = [&](const std::string& n) {
      for (std::size_t i = 0; i < c->states.size(); ++i)
        if (c->states[i].name == n) return static_cast<int>(i);
      return -1;
    };
    auto transitions = [&](const std::vector<AnimatorTransition>& list, const std::string& from) {
      std::vector<Transition> out;
      for (const auto& t : list) {
        Transition tr;
        tr.to = stateIndex(t.to);
        tr.hasExitTime = t.hasExitTime;
        tr.exitTime = t.exitTime;
        bool ok = tr.to >= 0;
        for (const auto& cond : t.conditions) {
          int idx = paramIndex(cond.parameter);
          if (idx < 0) {
            ok = false;
            break;
          }
          bool trigger = c->parameters[static_cast<std::size_t>(idx)].type == ParamType::Trigger;
          // One trigger among the conditions is enough. CheckTransitions relies on this to let an
          // any-state transition restart the state that is already playing.
          tr.consumesTrigger = tr.consumesTrigger || trigger;
          tr.conditions.push_back({idx, cond.mode, cond.threshold, trigger});
        }
        if (!ok) {
          Log::Error(Format("Animator controller {0}: transition from {1} to \"{2}\" names a missing state or "
                            "parameter; skipped",
                            name, from, t.to));
          continue;
        }
        if (!tr.hasExitTime && tr.conditions.empty()) {
          // It would fire every frame and keep the target at its first frame.
          Log::Error(Format("Animator controller {0}: transition from {1} to \"{2}\" has neither an exit time nor "
                            "conditions; skipped",
                            name, from, t.to));
          continue;
        }
        out.push_back(std::move(tr));
      }
      return out;
    };
    for (const auto& s : c->states) {
      State st;
      st.data = &s;
      // The length is later a divisor, in normalised times, loop wrapping and event passes, so a
      // clip without a positive length gets kEmptyClipLength.
      st.length = s.clip.length > 0 ? s.clip.length : kEmptyClipLength;
      for (const auto& curve : s.clip.curves) {
        Property prop = PropertyOf(curve.property);
        if (prop == kUnknown) {
          Log::Warning(Format("Animator controller {0}: state \"{1}\": curve on \"{2}\" animates the unknown "
                              "property \"{3}\"; skipped",
                              name, s.name, curve.path, curve.property));
        } else if (prop == kSprite ? curve.sprites.empty() : curve.keys.empty()) {
          Log::Warning(Format("Animator controller {0}: state \"{1}\": curve \"{2}\" on \"{3}\" has no keys; skipped",
                              name, s.name, curve.property, curve.path));
          prop = kUnknown;
        }
        // Skipped curves are pushed too, as kUnknown; leaving them out would shift the later
        // entries away from their curves.
        st.properties.push_back(prop);
      }
      // Made here once, so firing an event does not have to build its argument.
      for (const auto& e : s.clip.events) st.eventArguments.push_back(EventArgument(e));
      st.transitions = transitions(s.transitions, "state \"" + s.name + "\"");
      p->states.push_back(std::move(st));
    }
    p->any = transitions(c->anyStateTransitions, "any state");
    p->defaultState = stateIndex(c->defaultState);
    // A default state that is unnamed or not found falls back to the first state.
    if (p->defaultState < 0 && !p->states.empty()) p->defaultState = 0;
    return p;
  }

  // One program per controller, shared while any animator uses it. The
  // program holds its controller, so a live entry's address is never reused.
  static std::shared_ptr<const Program> For(const std::shared_ptr<const AnimatorControllerData>& c) {
    auto& cache = ProgramCache();
    auto& slot = cache[c.get()];
    // The cache holds weak pointers, so a program ends with its last user; the next request then
    // finds an expired slot and compiles into it again.
    if (auto p = slot.lock()) return p;
    auto p = Build(c);
    slot = p;
    // Sweeps out dead entries once the map has grown past 64. Live ones stay, so 64 is the point
    // where sweeping starts, not a limit on the size. The new entry survives because `p` still
    // holds its program.
    if (cache.size() > 64)
      std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
    return p;
  }
};

// Kept apart from Program because the sprites depend on the animator's resolver or template, while
// a program is shared by all users of the controller.
struct Animator::SpriteTable {
  // [state][curve][key]; empty lists for numeric curves.
  std::vector<std::vector<std::vector<std::shared_ptr<Sprite>>>> states;

  static std::shared_ptr<const SpriteTable> Build(const AnimatorControllerData& c, const SpriteResolver& resolve) {
    auto t = std::make_shared<SpriteTable>();
    bool any = false;
    t->states.resize(c.states.size());
    for (std::size_t s = 0; s < c.states.size(); ++s) {
      const auto& curves = c.states[s].clip.curves;
      t->states[s].resize(curves.size());
      for (std::size_t k = 0; k < curves.size(); ++k) {
        for (const auto& key : curves[k].sprites) {
          // A key without a sprite still takes its place as null, so key indexes match the curve's
          // list; Sample warns when it reaches one.
          t->states[s][k].push_back(resolve ? resolve(key.second) : nullptr);
          any = true;
        }
      }
    }
    // Null means the controller has no sprite keys at all. Keys that were not found still give a
    // table, so they are reported one by one when played.
    return any ? t : nullptr;
  }
};

// ---------------------------------------------------------------- set-up

Animator::Animator(const Animator& other)
    : Component(other),
      TemplateLoadable(other),
      speed(other.speed),
      controller_(other.controller_),
      program_(other.program_),
      sprites_(other.sprites_),
      resolver_(other.resolver_) {
  // The copy shares the controller, program, sprites and resolver, but its parameters start at the
  // controller's defaults and not at the original's current values.
  ResetParameters();
}

void Animator::LoadFields(const TemplateFields& f) {
  speed = f.Float("speed", 1);
  if (!f.Has("controller")) return;
  std::shared_ptr<const AnimatorControllerData> c = f.GetController("controller");  // logs a miss
  if (!c) return;
  SetController(c);
  // With a resolver set, SetController has already built the table. Without one the sprites come
  // from the template's own assets; the lambda may hold `f` by reference because Build finishes
  // using it before returning.
  if (!resolver_)
    sprites_ = SpriteTable::Build(*c, [&f](const AssetRef& r) { return f.ResolveSprite(r); });
}

void Animator::SetController(std::shared_ptr<const AnimatorControllerData> controller) {
  // Compared before the move below empties the argument. Setting the same controller again keeps
  // the sprite table, which LoadFields may have built from a template that can no longer be asked.
  bool same = controller && controller == controller_;
  controller_ = std::move(controller);
  program_ = controller_ ? Program::For(controller_) : nullptr;
  if (!same) sprites_ = controller_ && resolver_ ? SpriteTable::Build(*controller_, *resolver_) : nullptr;
  ResetParameters();
  // The bindings point into the old controller's curves and the old sprite table, both of which
  // may just have been freed.
  bindings_.clear();
  ++binds_;
  ++entries_;  // whatever was running (an event loop, a sampling pass) stops
  current_ = -1;
  pendingState_ = -1;
  entryPending_ = false;
  // Before Start nothing is entered here; Start picks the state itself.
  if (Started() && program_ && program_->defaultState >= 0) Enter(program_->defaultState, 0);
}

void Animator::SetSpriteResolver(SpriteResolver resolver) {
  // An empty resolver is stored as null, which also drops the sprite table below.
  resolver_ = resolver ? std::make_shared<const SpriteResolver>(std::move(resolver)) : nullptr;
  sprites_ = controller_ && resolver_ ? SpriteTable::Build(*controller_, *resolver_) : nullptr;
  // The bindings hold pointers into the replaced table, so they are made again. The state and its
  // time carry on.
  if (current_ >= 0) Rebind();
}

// Values are floats in the controller's own order, whatever the parameter's type, so a compiled
// condition can read them by index.
void Animator::ResetParameters() {
  params_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters) params_.push_back(p.defaultValue);
}

void Animator::OnCloned(const CloneMap&) {
  // The copy's targets are its own children: they are found when it enters
  // its first state, never taken over from the original.
  bindings_.clear();
  // With no current state, Update and Sample return at once until Start or Play enters one.
  current_ = -1;
}

void Animator::Start() {
  if (!program_) return;
  // A state asked for by Play before the start takes the place of the default one.
  int state = pendingState_ >= 0 ? pendingState_ : program_->defaultState;
  // The pending time is normalised: 0.5 in a clip of 2 seconds starts at 1 second.
  float time = pendingState_ >= 0 ? pendingTime_ * program_->states[static_cast<std::size_t>(state)].length : 0;
  pendingState_ = -1;
  if (state >= 0) Enter(state, time);
}

// ---------------------------------------------------------------- parameters

void Animator::WarnOnce(std::string key, const std::string& text) const {
  // The insert succeeds only the first time a key is seen, so a call that goes wrong in every
  // frame logs one line per animator.
  if (warned_.insert(std::move(key)).second) Log::Warning(text);
}

// Returns the index into params_, or -1 after a warning when there is no controller, no such name
// or an unfitting type. The getters then answer false or 0 and the setters change nothing.
int Animator::ParameterIndex(std::string_view name, int wantedType, const char* call) const {
  auto where = [this] { return OwnerPtr() ? Owner().Name() : std::string("(no object)"); };
  if (!controller_) {
    WarnOnce(std::string("noctl:") + call,
             Format("Animator on {0}: {1}(\"{2}\") without a controller; ignored", where(), call, name));
    return -1;
  }
  const auto& ps = controller_->parameters;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    if (ps[i].name != name) continue;
    ParamType t = ps[i].type;
    // Bool and Trigger stand in for each other, as both hold 0 or 1. Int and Float do not:
    // SetInteger on a Float parameter is ignored.
    bool fits = static_cast<int>(t) == wantedType ||
                (wantedType == static_cast<int>(ParamType::Bool) && t == ParamType::Trigger) ||
                (wantedType == static_cast<int>(ParamType::Trigger) && t == ParamType::Bool);
    if (!fits) {
      WarnOnce(std::string("type:") + std::string(name) + ":" + call,
               Format("Animator on {0}: {1}(\"{2}\"): the parameter is of another type; ignored", where(), call, name));
      return -1;
    }
    return static_cast<int>(i);
  }
  WarnOnce(std::string("param:") + std::string(name),
           Format("Animator on {0}: controller {1} has no parameter \"{2}\"; ignored", where(), controller_->name, name));
  return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = ParameterIndex(name, static_cast<int>(ParamType::Bool), "SetBool");
  if (i >= 0) params_[static_cast<std::size_t>(i)] = value ? 1.f : 0.f;
}
bool Animator::GetBool(std::string_view name) const {
  int i = ParameterIndex(name, static_cast<int>(ParamType::Bool), "GetBool");
  return i >= 0 && params_[static_cast<std::size_t>(i)] != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
  int i = ParameterIndex(name, static_cast<int>(ParamType::Int), "SetInteger");
  // Kept as a float, which holds whole numbers exactly up to 16,777,216 either side of zero.
  if (i >= 0) params_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  int i = ParameterIndex(name, static_cast<int>(ParamType::Int), "GetInteger");
  return i >= 0 ? static_cast<int>(params_[static_cast<std::size_t>(i)]) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  int i = ParameterIndex(name, static_cast<int>(ParamType::Float), "SetFloat");
  if (i >= 0) params_[static_cast<std::size_t>(i)] = value;
}
float Animator::GetFloat(std::string_view name) const {
  int i = ParameterIndex(name, static_cast<int>(ParamType::Float), "GetFloat");
  return i >= 0 ? params_[static_cast<std::size_t>(i)] : 0.f;
}
void Animator::SetTrigger(std::string_view name) {
  int i = ParameterIndex(name, static_cast<int>(ParamType::Trigger), "SetTrigger");
  // The trigger stays set over any number of frames, until a transition that tests it is taken or
  // ResetTrigger clears it.
  if (i >= 0) params_[static_cast<std::size_t>(i)] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  int i = ParameterIndex(name, static_cast<int>(ParamType::Trigger), "ResetTrigger");
  if (i >= 0) params_[static_cast<std::size_t>(i)] = 0;
}

// ---------------------------------------------------------------- states

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer != 0) {
    WarnOnce("layer", Format("Animator on {0}: layer {1} asked; the animator has only layer 0",
                             OwnerPtr() ? Owner().Name() : std::string(), layer));
    return {};
  }
  if (current_ < 0) return {};
  const auto& st = program_->states[static_cast<std::size_t>(current_)];
  // The normalised time is not wrapped: a looping clip of 2 seconds at 5 seconds gives 2.5,
  // halfway through its third pass.
  return {st.data->name, time_ / st.length, st.length};
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const std::string where = OwnerPtr() ? Owner().Name() : std::string();
  if (!program_) {
    Log::Warning(Format("Animator on {0}: Play(\"{1}\") without a controller; ignored", where, state));
    return;
  }
  // An unknown name leaves the current state playing.
  int idx = program_->StateIndex(state);
  if (idx < 0) {
    Log::Warning(Format("Animator on {0}: controller {1} has no state \"{2}\"; Play ignored", where,
                        controller_->name, state));
    return;
  }
  // NaN, infinite and negative times all start the state at its beginning; a time above 1 is kept.
  if (!std::isfinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
  // Nothing is bound before Start. The request is parked, and a later Play before Start replaces
  // it.
  if (!Started()) {
    pendingState_ = idx;
    pendingTime_ = normalizedTime;
    return;
  }
  Enter(idx, normalizedTime * program_->states[static_cast<std::size_t>(idx)].length);
}

// Needs a program and a valid state index; `time` is in seconds.
void Animator::Enter(int state, float time) {
  current_ = state;
  time_ = time;
  // Counted even when the same state is entered again, so a loop higher up the call stack can tell
  // that its state was restarted.
  ++entries_;
  Bind();
  entryPending_ = true;
  // On an inactive animator the first sample and the events at the entry time wait, through
  // entryPending_, for the next Update.
  if (IsActiveAndEnabled()) EntrySampleAndEvents();
}

void Animator::EntrySampleAndEvents() {
  // Cleared before anything is sampled, so a state entered by a handler can set the flag for
  // itself without having it wiped afterwards.
  entryPending_ = false;
  const std::uint32_t entry = entries_;
  Ref<Animator> self(this);
  Sample();
  if (!self || entry != entries_) return;
  // A window of one point, its start included, fires the events that lie exactly at the entry
  // time. Later windows leave their start out, so an event at 0 fires on entry and not again in
  // the first frame.
  FireEvents(time_, time_, true);
}

void Animator::Update() {
  if (current_ < 0) return;
  Ref<Animator> self(this);
  if (entryPending_) {
    std::uint32_t entry = entries_;
    EntrySampleAndEvents();
    if (!self || entry != entries_) return;
  }
  const auto& st = program_->states[static_cast<std::size_t>(current_)];
  // Without a running Runtime no time passes.
  float dt = Runtime::Current() ? Runtime::Current()->DeltaTime() : 0.f;
  // The animator's speed and the state's multiply: 2 and 0.5 play at the normal rate.
  dt *= speed * st.data->speed;
  if (!std::isfinite(dt)) dt = 0;
  const float before = time_;
  // A negative speed plays backwards and then rests at 0.
  time_ = std::max(0.f, time_ + dt);
  const std::uint32_t entry = entries_;
  Sample();
  // Also covers a changed controller, since SetController raises entries_; `st` would then point
  // into a program that may be gone.
  if (!self || entry != entries_) return;
  // Events fire only as time moves forward, not while it stands still or runs backwards.
  if (time_ > before && !FireEvents(before, time_, false)) return;
  // Comes after the events, so a parameter set by a handler can cause a transition in the same
  // frame.
  CheckTransitions(before / st.length);
}

bool Animator::CheckTransitions(float previousNormalized) {
  const auto& st = program_->states[static_cast<std::size_t>(current_)];
  const float nt = time_ / st.length;
  auto fires = [&](const Program::Transition& t, bool fromAny) {
    // A transition that uses a trigger may restart its own state, because taking it clears the
    // trigger.
    if (fromAny && t.to == current_ && !t.consumesTrigger) return false;  // would restart every frame
    if (t.hasExitTime) {
      if (nt < t.exitTime) return false;
      if (st.data->clip.loop && t.exitTime < 1) {
        // The exit point of the current loop, or one passed during this frame.
        float point = std::floor(nt - t.exitTime) + t.exitTime;
        // Take exitTime 0.75. From 1.7 to 2.1 the point is floor(1.35) + 0.75 = 1.75; it lies in
        // the finished loop but was passed in this frame, so the transition may fire. From 1.9 to
        // 2.1 it was passed earlier, so the transition waits until 2.75. At 1.8 the point 1.75 is
        // in the current loop, and the transition may fire for the rest of that loop.
        if (point < std::floor(nt) && point <= previousNormalized) return false;
      }
    }
    // All conditions must hold. An empty list passes, which Build allows only together with an
    // exit time.
    for (const auto& c : t.conditions) {
      float v = params_[static_cast<std::size_t>(c.parameter)];
      bool ok = false;
      switch (c.mode) {
        case Mode::If: ok = v != 0; break;
        case Mode::IfNot: ok = v == 0; break;
        case Mode::Greater: ok = v > c.threshold; break;
        case Mode::Less: ok = v < c.threshold; break;
        case Mode::Equals: ok = v == c.threshold; break;
        case Mode::NotEqual: ok = v != c.threshold; break;
      }
      if (!ok) return false;
    }
    return true;
  };
  const Program::Transition* chosen = nullptr;
  // Any-state transitions go before the state's own, and within each list the first that fires
  // wins.
  for (const auto& t : program_->any)
    if (fires(t, true)) {
      chosen = &t;
      break;
    }
  if (!chosen)
    for (const auto& t : st.transitions)
      if (fires(t, false)) {
        chosen = &t;
        break;
      }
  if (!chosen) return false;
  // Only the chosen transition's triggers are cleared, and before Enter: the new state's events
  // may set the same trigger again, and that must last.
  for (const auto& c : chosen->conditions)
    if (c.trigger) params_[static_cast<std::size_t>(c.parameter)] = 0;
  Enter(chosen->to, 0);
  return true;
}

// ---------------------------------------------------------------- targets and sampling

void Animator::WarnCurveOnce(int curveIndex, const std::string& why) const {
  const auto& st = program_->states[static_cast<std::size_t>(current_)];
  const auto& curve = st.data->clip.curves[static_cast<std::size_t>(curveIndex)];
  // The key names the state and the curve but not the reason, so entering the state again does not
  // repeat the warning.
  WarnOnce(Format("curve:{0}:{1}", current_, curveIndex),
           Format("Animator on {0}: state \"{1}\": curve \"{2}\" on \"{3}\": {4}; skipped", Owner().Name(),
                  st.data->name, curve.property, curve.path, why));
}

void Animator::Rebind() {
  if (current_ >= 0) Bind();
}

void Animator::Bind() {
  // Tells a Sample further up the call stack that the list it is walking has been replaced.
  ++binds_;
  bindings_.clear();
  const auto& st = program_->states[static_cast<std::size_t>(current_)];
  const auto& curves = st.data->clip.curves;
  bindings_.reserve(curves.size());
  for (std::size_t i = 0; i < curves.size(); ++i) {
    if (st.properties[i] == kUnknown) continue;  // logged with the controller
    Binding b;
    b.curve = &curves[i];
    b.property = st.properties[i];
    // A curve without a target is left out, and the state's other curves still play.
    if (BindCurve(static_cast<int>(i), b)) bindings_.push_back(std::move(b));
  }
}

bool Animator::BindCurve(int curveIndex, Binding& b) {
  // The path is looked up here and not at each sample, so an object added later is picked up only
  // when the state is entered or bound again.
  GameObject* o = Owner().Find(b.curve->path);
  if (!o) {
    WarnCurveOnce(curveIndex, "no object at that path");
    return false;
  }
  b.object.Reset(o);
  auto use = [&](Component* c, Target t) {
    b.component.Reset(c);
    b.target = t;
    return true;
  };
  switch (b.property) {
    case kAlpha:
      // A CanvasGroup is preferred for alpha; without one the alpha goes to the colour of a
      // Graphic or SpriteRenderer, through the cases below.
      if (auto* g = o->GetComponent<CanvasGroup>()) return use(g, Target::Group);
      [[fallthrough]];
    case kColorR:
    case kColorG:
    case kColorB:
    case kColorA:
    case kEnabled:
      if (auto* g = o->GetComponent<Graphic>()) return use(g, Target::Graphic);
      if (auto* s = o->GetComponent<SpriteRenderer>()) return use(s, Target::SpriteRenderer);
      WarnCurveOnce(curveIndex, b.property == kAlpha ? "the object has no Graphic, CanvasGroup or SpriteRenderer"
                                                     : "the object has no Graphic or SpriteRenderer");
      return false;
    case kFillAmount:
      if (auto* i = o->GetComponent<Image>()) return use(i, Target::Image);
      WarnCurveOnce(curveIndex, "the object has no Image");
      return false;
    case kSprite: {
      if (!sprites_) {
        WarnCurveOnce(curveIndex, "its sprites were never resolved (no template assets or sprite resolver)");
        return false;
      }
      // Points at the key list inside the table, so replacing sprites_ calls for a new Bind.
      b.sprites = &sprites_->states[static_cast<std::size_t>(current_)][static_cast<std::size_t>(curveIndex)];
      if (auto* i = o->GetComponent<Image>()) return use(i, Target::Image);
      if (auto* s = o->GetComponent<SpriteRenderer>()) return use(s, Target::SpriteRenderer);
      WarnCurveOnce(curveIndex, "the object has no Image or SpriteRenderer");
      return false;
    }
    case kAnchoredX:
    case kAnchoredY:
      if (!o->HasRect()) {
        WarnCurveOnce(curveIndex, "the object has no rect");
        return false;
      }
      b.target = Target::Rect;
      return true;
    // Position, scale, rotation and active belong to the object itself and need no component.
    default:
      b.target = Target::Object;
      return true;
  }
}

void Animator::Sample() {
  if (current_ < 0) return;
  const auto& st = program_->states[static_cast<std::size_t>(current_)];
  // A looping clip wraps and any other holds its last pose: with a length of 2 seconds, a time of
  // 5 samples at 1 or at 2.
  const float t = st.data->clip.loop ? std::fmod(time_, st.length) : std::min(time_, st.length);
  const std::uint32_t binds = binds_;
  Ref<Animator> self(this);
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = bindings_[i];
    GameObject* o = b.object.Get();
    if (!o) continue;  // destroyed since the state was entered
    Component* c = nullptr;
    // Object and Rect targets carry no component; for the others, a component destroyed since
    // binding ends the curve's effect.
    if (b.target != Target::Object && b.target != Target::Rect) {
      c = b.component.Get();
      if (!c) continue;
    }
    if (b.property == kSprite) {
      int k = SpriteKeyAt(*b.curve, t);
      // A sprite is set when its key changes, not at every sample as numbers are, so one set by
      // other code stays until the next key.
      if (k == b.lastSprite) continue;
      b.lastSprite = k;
      const std::shared_ptr<Sprite>& s = (*b.sprites)[static_cast<std::size_t>(k)];
      if (!s) {
        WarnOnce(Format("sprite:{0}:{1}", current_, RefText(b.curve->sprites[static_cast<std::size_t>(k)].second)),
                 Format("Animator on {0}: state \"{1}\": sprite \"{2}\" was not found; key skipped", Owner().Name(),
                        st.data->name, RefText(b.curve->sprites[static_cast<std::size_t>(k)].second)));
        // The sprite shown before stays in place.
        continue;
      }
      if (b.target == Target::Image) static_cast<Image*>(c)->SetSprite(s);
      else static_cast<SpriteRenderer*>(c)->SetSprite(s);
      continue;
    }
    const float v = Evaluate(*b.curve, t);
    auto color = [&](int channel) {
      // Reads the colour, changes one channel and writes it back, so channels without a curve keep
      // their values. Position, scale and rotation below work the same way.
      Color col = b.target == Target::SpriteRenderer ? static_cast<SpriteRenderer*>(c)->GetColor()
                                                     : static_cast<Graphic*>(c)->GetColor();
      (&col.r)[channel] = v;
      if (b.target == Target::SpriteRenderer) static_cast<SpriteRenderer*>(c)->SetColor(col);
      else static_cast<Graphic*>(c)->SetColor(col);
    };
    switch (b.property) {
      case kAlpha:
        if (b.target == Target::Group) static_cast<CanvasGroup*>(c)->SetAlpha(v);
        else color(3);
        break;
      case kColorR: color(0); break;
      case kColorG: color(1); break;
      case kColorB: color(2); break;
      case kColorA: color(3); break;
      case kPosX:
      case kPosY:
      case kPosZ: {
        Vec3 p = o->LocalPosition();
        (b.property == kPosX ? p.x : b.property == kPosY ? p.y : p.z) = v;
        o->SetLocalPosition(p);
        break;
      }
      case kAnchoredX:
      case kAnchoredY: {
        Vec2 p = o->AnchoredPosition();
        (b.property == kAnchoredX ? p.x : p.y) = v;
        o->SetAnchoredPosition(p);
        break;
      }
      case kScaleX:
      case kScaleY:
      case kScaleZ: {
        Vec3 s = o->LocalScale();
        (b.property == kScaleX ? s.x : b.property == kScaleY ? s.y : s.z) = v;
        o->SetLocalScale(s);
        break;
      }
      case kEulerX:
      case kEulerY:
      case kEulerZ: {
        Vec3 e = o->LocalEuler();
        (b.property == kEulerX ? e.x : b.property == kEulerY ? e.y : e.z) = v;
        o->SetLocalEuler(e);
        break;
      }
      case kActive:
        // Values above 0.5 mean on. An unchanged value is skipped, so a steady curve does not
        // switch the object in every frame.
        if (o->ActiveSelf() == (v > 0.5f)) break;
        o->SetActive(v > 0.5f);
        // Waking or sleeping components may have played a state or destroyed us.
        if (!self || binds != binds_) return;
        break;
      case kEnabled:
        if (c->Enabled() == (v > 0.5f)) break;
        c->SetEnabled(v > 0.5f);
        // Component code may have run here as well. After a new Bind, `b` refers to an element
        // that no longer exists, so the loop has to stop.
        if (!self || binds != binds_) return;
        break;
      case kFillAmount: static_cast<Image*>(c)->SetFillAmount(v); break;
      default: break;
    }
  }
}

// ---------------------------------------------------------------- events

bool Animator::FireEvents(float from, float to, bool includeFrom) {
  const auto& st = program_->states[static_cast<std::size_t>(current_)];
  const auto& events = st.data->clip.events;
  if (events.empty()) return true;
  const float length = st.length;
  const std::uint32_t entry = entries_;
  // Keeps `st` and `events` valid until the loop has ended, even when a handler replaces program_.
  const std::shared_ptr<const Program> keep = program_;  // a handler may set another controller
  Ref<Animator> self(this);
  // The window leaves out its start and includes its end, so frames that follow each other neither
  // repeat nor miss an event on their border.
  auto inWindow = [&](float a) { return (a > from || (includeFrom && a == from)) && a <= to; };
  long first = 0, last = 0;
  if (st.data->clip.loop) {
    // Passes are counted from 0. With a length of 2, going from 3.9 to 4.3 looks at passes 1 and
    // 2; an event at 0.2 falls at 2.2 and 4.2, and only the second is in the window.
    first = static_cast<long>(std::floor(from / length));
    last = static_cast<long>(std::floor(to / length));
    // The latest passes are kept and older ones lose their events: passes 0 to 200 become 136 to
    // 200.
    if (last - first > kMaxEventPasses) first = last - kMaxEventPasses;
  }
  for (long pass = first; pass <= last; ++pass) {
    for (std::size_t i = 0; i < events.size(); ++i) {
      const AnimationEvent& e = events[i];
      // A looping clip's events fall within each pass; a clip that plays once
      // fires an event past its end once the growing time gets there.
      float at = st.data->clip.loop ? static_cast<float>(pass) * length + std::clamp(e.time, 0.f, length)
                                    : std::max(0.f, e.time);
      if (!inWindow(at)) continue;
      SendEvent(e, st.eventArguments[i]);
      if (!self || entry != entries_) return false;  // the handler played another state or destroyed us
    }
  }
  return true;
}

bool Animator::SendEvent(const AnimationEvent& e, const std::any& arg) {
  GameObject* owner = OwnerPtr();
  if (!owner) return false;
  bool received = false;
  Ref<Animator> self(this);
  if (const auto* handlers = Messages::Find(e.function)) {
    // The receivers as they are now: handlers may add or remove components.
    // The list is kept between events; a handler's own events use a new one.
    std::vector<Ref<Component>> nested;
    // A nonzero sending_ means an outer call is still walking receivers_, and refilling that list
    // would pull it away from under the outer loop.
    std::vector<Ref<Component>>& targets = sending_ ? nested : receivers_;
    targets.clear();
    for (Component* c : owner->GetComponents<Component>()) targets.emplace_back(c);  // not those being destroyed
    ++sending_;
    for (std::size_t t = 0; t < targets.size(); ++t) {
      // A component's handlers are tried until one takes the event; the remaining components are
      // still asked after that.
      for (const auto& h : *handlers) {
        Component* c = targets[t].Get();
        // An earlier handler destroyed this component.
        if (!c) break;
        bool handled = false;
        // A handler that throws counts as having received the event: the error is reported, the
        // other components still get their turn, and no missing receiver is logged.
        try {
          handled = h(*c, arg);
        } catch (const std::exception& ex) {
          ReportGuardedException(Format("{0}.{1}", c->TypeName(), e.function), ex.what());
          handled = true;
        } catch (...) {
          ReportGuardedException(Format("{0}.{1}", c->TypeName(), e.function), "unknown exception");
          handled = true;
        }
        // Returns before sending_ or the target list is touched again, as both may have gone with
        // the animator.
        if (!self) return received || handled;  // the handler destroyed the animator
        if (handled) {
          received = true;
          break;
        }
      }
    }
    --sending_;
  }
  // Logged once per function name, also when several events or states use it.
  if (!received)
    WarnOnce("event:" + e.function, Format("Animator on {0}: event \"{1}\" has no receiver", Owner().Name(), e.function));
  return received;
}

// Registers the particle components too, so one call covers all of them.
void RegisterAnimComponents() {
  ComponentRegistry::Register<Animator>("Animator");
  RegisterParticleComponents();
}

}  // namespace engine
