#pragma once
// Pooled character objects.
namespace avg {

class RolePoolSystem {
 public:
};

}  // namespace avg
