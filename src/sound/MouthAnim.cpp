#include "src/sound/MouthAnim.h"

#include "engine/core/Runtime.h"

namespace avg {

MouthAnimLookup& MouthAnimRegistry() {
  static MouthAnimLookup lookup;
  return lookup;
}

namespace {

// The lookup reaches into the run's character model, which ends with the run.
[[maybe_unused]] const bool s_endsWithTheRun =
    engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { MouthAnimRegistry() = nullptr; });

}  // namespace

IMouthAnim* FindMouthAnim(std::string_view key) {
  const MouthAnimLookup& lookup = MouthAnimRegistry();
  return lookup ? lookup(key) : nullptr;
}

}  // namespace avg
