/*
 * Keeps one lazily filled record of bundle list and sound names per run: the first Values() call
 * builds it, later calls reuse it, and the end-of-run hook empties it so the next call reads the
 * configuration again.
 */
#include "src/assets/GameSystemDefine.h"

#include "engine/core/Runtime.h"
#include "src/core/AppEngine.h"

namespace avg {

std::optional<GameSystemDefine::StaticValues>& GameSystemDefine::ValuesOfThisRun() {
  static std::optional<StaticValues> values;
  return values;
}

// Each run reads its own configuration, so what one run read goes with it.
const bool GameSystemDefine::s_valuesEndWithTheRun =
    engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { ValuesOfThisRun().reset(); });

// The returned reference dies with the run's reset, so don't hold it across runs.
const GameSystemDefine::StaticValues& GameSystemDefine::Values() {
  std::optional<StaticValues>& values = ValuesOfThisRun();
  if (!values) {
    StaticValues& v = values.emplace();
    // Type and name together tell entries apart: "common" occurs as both atlas and effect.
    v.preLoadInfoAssetBundle = {
        {ENUM_RESTYPE::atlas, "common"}, {ENUM_RESTYPE::effect, "common"},  {ENUM_RESTYPE::ui, "uimask"},
        {ENUM_RESTYPE::ui, "uitalk"},    {ENUM_RESTYPE::ui, "uiloading"},   {ENUM_RESTYPE::ui, "uimain"},
        {ENUM_RESTYPE::font, "serifcn-semibold"},
    };
    v.soundAcf = AppEngine::GetConfig("SelkConfig", "SoundAcf", true);
    v.soundBgm = AppEngine::GetConfig("SelkConfig", "SoundBgm", true);
    v.soundEffect = AppEngine::GetConfig("SelkConfig", "SoundEffect", true);
    v.soundLoopEffect = AppEngine::GetConfig("SelkConfig", "SoundLoopse", true);
    v.soundVoiceCommon = AppEngine::GetConfig("SelkConfig", "SoundVoiceCommon", true);
  }
  return *values;
}

}  // namespace avg
