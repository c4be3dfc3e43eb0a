#pragma once
// Template readers shared by the interface animations: the easing (a number
// of the easing table or its name), the target object, the loop kind.
#include <optional>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {
class GameObject;
class TemplateFields;
}  // namespace engine

namespace avg::AnimFields {

// The easing of field `name` (`def` when absent); none when it names no
// curve of the table: logged once, with the object and the field.
std::optional<engine::Ease> ReadEase(const engine::TemplateFields& fields, std::string_view name, engine::Ease def);
// The object of field `name`: `current` when the field is absent; none when
// it names an object the template does not have (the template build has
// logged that once).
std::optional<engine::Ref<engine::GameObject>> ReadTarget(const engine::TemplateFields& fields, std::string_view name,
                                                         engine::Ref<engine::GameObject> current);
engine::LoopType ReadLoopType(const engine::TemplateFields& fields, std::string_view name, engine::LoopType def);

}  // namespace avg::AnimFields
