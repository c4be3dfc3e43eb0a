#include "src/assets/GameSystemDefine.h"

#include "src/core/AppEngine.h"

namespace avg {

const GameSystemDefine::StaticValues& GameSystemDefine::Values() {
  static const StaticValues values = [] {
    StaticValues v;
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
    return v;
  }();
  return values;
}

}  // namespace avg
