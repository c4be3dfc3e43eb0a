#pragma once
#include <string>

#include "src/assets/tables/ENUM_RESTYPE.h"

namespace avg {

// One bundle of a preload list.
struct PreLoadAssetBundleInfo {
  ENUM_RESTYPE restype;
  std::string abname;
};

}  // namespace avg
