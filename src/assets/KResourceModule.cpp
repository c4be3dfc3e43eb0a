#include "src/assets/KResourceModule.h"

namespace avg {

// With no loaders yet there is nothing waiting for disposal, and the engine's
// assets are freed by their last holder.
void KResourceModule::Collect() {}

}  // namespace avg
