/*
 * Runs an event's code listeners and then sends its template-wired messages to their target
 * objects. The wired calls are read by Load and redirected by Remap after a copy; the listeners
 * are left as they are by both.
 */
#include "src/ui/anim/AnimEvent.h"

#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"

namespace avg {

void AnimEvent::Invoke() const {
  // Both lists are copied first, so a listener that adds or removes entries cannot invalidate the
  // loops; its changes count from the next Invoke.
  const std::vector<std::function<void()>> listeners = listeners_;
  const std::vector<Call> calls = calls_;
  for (const auto& fn : listeners)
    if (fn) fn();
  for (const Call& call : calls)
    if (engine::GameObject* o = call.target.Get()) o->SendMessage(call.method);
}

void AnimEvent::Load(const engine::TemplateFields& fields, std::string_view name) {
  // Cleared even when the field is absent, so loading again never piles up calls.
  calls_.clear();
  if (!fields.Has(name)) return;
  for (const engine::TemplateFields& entry : fields.SubList(name)) {
    engine::GameObject* target = entry.Object("target");
    std::string method = entry.String("method");
    if (!target || method.empty()) {
      Log::Plain::Warning("[AnimEvent] " + fields.Owner().Name() + "." + std::string(name) +
                   ": a call needs a target object and a method; left out");
      continue;
    }
    calls_.push_back(Call{target, std::move(method)});
  }
}

void AnimEvent::Remap(const engine::CloneMap& map) {
  for (Call& call : calls_) call.target = map.Map(call.target);
}

}  // namespace avg
