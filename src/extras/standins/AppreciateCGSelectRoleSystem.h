#pragma once
// Character choice of the picture gallery.
namespace avg {

class AppreciateCGSelectRoleSystem {
 public:
};

}  // namespace avg
