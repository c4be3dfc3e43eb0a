#pragma once
// One bundle a story needs loaded before it plays: its resource type and its
// name as the bundle facade takes it.
#include <string>

#include "src/assets/tables/ENUM_RESTYPE.h"

namespace avg {

struct ABLoadingInfo {
  ENUM_RESTYPE ABType = ENUM_RESTYPE::atlas;
  std::string Path;
};

}  // namespace avg
