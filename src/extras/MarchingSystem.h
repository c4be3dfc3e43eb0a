#pragma once
// The chapter screen.
namespace avg {

class MarchingSystem {
 public:
};

}  // namespace avg
