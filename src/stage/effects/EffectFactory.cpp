/*
 * Makes the scripted effect whose name matches exactly, case included. The caller owns the new
 * object; an unmatched name gives null, on which EffectManager ends the start at once.
 */
#include "src/stage/effects/EffectFactory.h"

#include "src/stage/effects/TweenEv13010.h"
#include "src/stage/effects/ef146.h"
#include "src/stage/effects/ef178.h"
#include "src/stage/effects/ef182.h"

namespace avg {

std::unique_ptr<EffectBase> EffectFactory::GetEffect(std::string_view effname) {
  if (effname == "ev13010") return std::make_unique<TweenEv13010>();
  if (effname == "ef146") return std::make_unique<ef146>();
  if (effname == "ef178") return std::make_unique<ef178>();
  if (effname == "ef182") return std::make_unique<ef182>();
  return nullptr;
}

}  // namespace avg
