#include "src/assets/GameSystemDefine.h"

#include <charconv>

#include "src/core/AppEngine.h"

namespace avg {

int GameSystemDefine::ParseDecimal(const std::optional<std::string>& text) {
  if (!text) return 0;
  int value = 0;
  const char* begin = text->data();
  const char* end = begin + text->size();
  if (end - begin > 1 && *begin == '+' && begin[1] != '-') ++begin;  // the decimal parse takes a leading sign
  auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end && begin != end ? value : 0;
}

const GameSystemDefine::StaticValues& GameSystemDefine::Values() {
  static const StaticValues values = [] {
    StaticValues v;
    v.preLoadInfoAssetBundle = {
        {ENUM_RESTYPE::atlas, "common"}, {ENUM_RESTYPE::effect, "common"},  {ENUM_RESTYPE::ui, "uimask"},
        {ENUM_RESTYPE::ui, "uitalk"},    {ENUM_RESTYPE::ui, "uiloading"},   {ENUM_RESTYPE::ui, "uimain"},
        {ENUM_RESTYPE::font, "serifcn-semibold"},
    };
    v.screenWidth = ParseDecimal(AppEngine::GetConfig("GameDefineConfig", "ScreenWidth", true));
    v.screenHeight = ParseDecimal(AppEngine::GetConfig("GameDefineConfig", "ScreenHeight", true));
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
