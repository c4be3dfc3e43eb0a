/*
 * Connects a component's own flags to the runtime, which keeps the per-frame lists, the hosted
 * routines and the timed calls. A change of the enabled flag or a new routine goes to the runtime
 * when the owner is active in its hierarchy and the component is not being destroyed; Invoke makes
 * no such check.
 */
#include "engine/core/Component.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// The run flags, list positions and owner take their defaults, so a copy has not awoken and is on
// no list.
Component::Component(const Component& other) : Identity(other), enabled_(other.enabled_) {}

Component::~Component() {
  if (routineCount_ > 0) {
    // Current() can be null here, and then there is nothing to stop.
    if (Runtime* rt = Runtime::Current()) rt->StopRoutines(this);
  }
}

// A base hook that runs tells the runtime this class has no such hook, and
// the component leaves that per-frame list.
void Component::Update() { hookUnused_ |= 1u << 0; }
void Component::LateUpdate() { hookUnused_ |= 1u << 1; }
void Component::FixedUpdate() { hookUnused_ |= 1u << 2; }
void Component::OnGUI() { hookUnused_ |= 1u << 3; }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->ActiveInHierarchy() && !destroying_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Runtime* rt = Runtime::Current();
  // The flag is stored even when the runtime is not told; ActivateTree reads it once the owner
  // becomes active.
  if (!rt || !owner_ || !owner_->ActiveInHierarchy() || destroying_) return;
  if (enabled) {
    rt->OnComponentEnabled(this);
  } else {
    rt->OnComponentDisabled(this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner_ || !owner_->ActiveInHierarchy() || destroying_) {
    Log::Error(Format("Routine could not be started: {0} on {1} is inactive", TypeName(),
                      owner_ ? owner_->Name() : std::string("(no object)")));
    return {};
  }
  return Runtime::Instance().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() {
  if (routineCount_ > 0) Runtime::Instance().StopRoutines(this);
}

void Component::Invoke(std::function<void()> fn, float seconds) {
  Runtime::Instance().Invoke(std::move(fn), seconds, Ref<Component>(this));
}

}  // namespace engine
