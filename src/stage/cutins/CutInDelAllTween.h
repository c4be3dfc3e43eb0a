#pragma once
// A scene component kept for templates that name it: removing every cut-in
// is done by the removal texts of CutInManager::GetAllCutInArgs, run by the
// remove-everything command, so it has no hooks of its own (the base hooks
// keep it off the per-frame lists).
#include "engine/core/Component.h"

namespace avg {

class CutInDelAllTween : public engine::Component {};

}  // namespace avg
