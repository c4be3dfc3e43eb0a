#pragma once
// The character selection view.
namespace avg {

class SelectRoleSystem {
 public:
};

}  // namespace avg
