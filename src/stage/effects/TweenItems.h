#pragma once
// Finding a scripted effect's controls under its node.
#include <string_view>

#include "src/stage/effects/TweenParam.h"

namespace avg {

// Stores the direct child `child` of `root` under `key` (its rectangle too,
// when it has one) and returns it; null, and nothing stored, when there is
// no such child.
engine::GameObject* AddChildItem(TweenItems& items, engine::GameObject* root, std::string_view child,
                                 std::string_view key);
// The control of `obj` as an item.
TweenItem ItemOf(engine::GameObject* obj);

}  // namespace avg
