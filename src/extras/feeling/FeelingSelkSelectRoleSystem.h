#pragma once
// Connects the shared role selection to the affection screen: a card tap
// opens that character's affection, backing out closes the selection.
#include <cstdint>
#include <vector>

#include "src/extras/selectrole/SelectRoleSystem.h"

namespace avg {

class FeelingSelkSelectRoleSystem {
 public:
  void OpenUIView(std::vector<SingleSelectRoleData> roles);
  void OnSelectRoleClick(std::uint32_t roleid);
  void OnUIBack();
};

}  // namespace avg
