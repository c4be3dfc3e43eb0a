#pragma once
// The parameter names of a tween command's argument text ("Time:1.5
// SlideDir:Right FuncName:7"): a token's key is one of these names, matched
// exactly, or its decimal number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace avg {

enum class ENUM_TWEEN_PARAMNAME : std::int32_t {
  Time = 0,
  Name = 1,
  RoleName = 2,
  X = 3,
  Y = 4,
  OffX = 5,
  OffY = 6,
  scale = 7,
  Layer = 8,
  Rotate = 9,
  Alpha = 10,
  ColorStr = 11,
  SlideDir = 12,
  FuncName = 13,
  ImageType = 14,
  Imme = 15,
  Ease = 16,
  Width = 17,
  Height = 18,
  Seed = 19,
  SeedList = 20,
  IsAdjustLayer = 21,
  CamArgsPosX = 22,
  CamArgsPosY = 23,
  CamArgsSize = 24,
  DelayTime = 25,
};

inline constexpr int kTweenParamCount = 26;

// The value name ("SlideDir"); "" outside the enumeration.
std::string_view TweenParamName(ENUM_TWEEN_PARAMNAME name);
// A key of an argument text: a name (exact, case-sensitive) or a decimal
// number 0 to 25. Empty for anything else.
std::optional<ENUM_TWEEN_PARAMNAME> TweenParamFromKey(std::string_view key);

}  // namespace avg
