#include "src/sound/MouthAnim.h"

namespace avg {

MouthAnimLookup& MouthAnimRegistry() {
  static MouthAnimLookup lookup;
  return lookup;
}

IMouthAnim* FindMouthAnim(std::string_view key) {
  const MouthAnimLookup& lookup = MouthAnimRegistry();
  return lookup ? lookup(key) : nullptr;
}

}  // namespace avg
