/*
 * Turns template fields into the easing, target and loop settings of animations. The easing and
 * target readers tell an absent field, which yields the caller's value, from one that cannot be
 * resolved, which yields no value, so the caller can refuse to animate.
 */
#include "src/ui/anim/AnimFields.h"

#include <nlohmann/json.hpp>

#include "engine/canvas/TemplateFields.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"

namespace avg::AnimFields {

std::optional<engine::Ease> ReadEase(const engine::TemplateFields& fields, std::string_view name, engine::Ease def) {
  if (!fields.Has(name)) return def;
  const nlohmann::json& v = fields.Json(name);
  std::optional<engine::Ease> ease;
  // Only whole numbers from 0 to kEaseCount - 1 are accepted; a fraction such as 1.5 is neither an
  // integer nor a string and ends up with no easing.
  if (v.is_number_integer()) {
    const int n = v.get<int>();
    if (n >= 0 && n < engine::kEaseCount) ease = static_cast<engine::Ease>(n);
  } else if (v.is_string()) {
    ease = engine::EaseFromName(v.get<std::string>());
  }
  if (!ease)
    Log::Plain::Error("[Anim] " + fields.Owner().HierarchyPath() + ": field \"" + std::string(name) + "\" value " +
                      v.dump() + " is no easing curve; this animation stays still");
  return ease;
}

std::optional<engine::Ref<engine::GameObject>> ReadTarget(const engine::TemplateFields& fields, std::string_view name,
                                                         engine::Ref<engine::GameObject> current) {
  // An explicit null counts as absent and keeps the current target.
  if (!fields.Has(name) || fields.Json(name).is_null()) return current;
  engine::GameObject* o = fields.Object(name);
  if (!o) return std::nullopt;
  return engine::Ref<engine::GameObject>(o);
}

engine::LoopType ReadLoopType(const engine::TemplateFields& fields, std::string_view name, engine::LoopType def) {
  // The number is cast without a range check, so the template must hold a valid loop type.
  return static_cast<engine::LoopType>(fields.Int(name, static_cast<int>(def)));
}

}  // namespace avg::AnimFields
