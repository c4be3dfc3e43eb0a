#pragma once
// The chapter screen.
namespace avg {

class MarchingSystem {
 public:
  // Whether the chapter screen is unlocked: true once any of the chapter
  // unlock main flags (GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK) reads 1.
  // The main data keeps no flags yet, so every flag reads as absent and the
  // screen stays locked; this reads the flags once the flag store exists.
  static bool IsMarchingUnlock() { return false; }
};

}  // namespace avg
