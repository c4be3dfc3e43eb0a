#pragma once
// The picture gallery's entry: the role selection over the first 14 roles;
// a card opens that role's page above it, backing out unloads it.
#include <cstdint>

namespace avg {

class AppreciateCGSelectRoleSystem {
 public:
  void OpenUIView();
  void OnSelectRoleClick(std::uint32_t roleid);
  void OnUIBack();
};

}  // namespace avg
