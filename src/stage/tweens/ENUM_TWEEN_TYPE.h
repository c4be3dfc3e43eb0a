#pragma once
// The ids of the stage tweens. A tween command lists them as decimal numbers
// joined by "|" ("0|1"); the factory makes a tween for 0 to 13 only.
#include <cstdint>
#include <string_view>

namespace avg {

enum class ENUM_TWEEN_TYPE : std::int32_t {
  RolePos = 0,
  RoleAlpha = 1,
  RoleDel = 2,
  RoleDelAll = 3,
  ImageFadeIn = 4,
  ImageFadeOut = 5,
  SlideIn = 6,
  SlideOut = 7,
  FadeIn = 8,
  FadeOut = 9,
  BGTargetSet = 10,
  CutInAlpha = 11,
  CutInPos = 12,
  CutInDel = 13,
  CutInDelAll = 14,
  Shake = 15,
};

// The value name ("SlideIn"); "" outside the enumeration.
constexpr std::string_view TweenTypeName(ENUM_TWEEN_TYPE type) {
  constexpr std::string_view names[] = {"RolePos",     "RoleAlpha",   "RoleDel",    "RoleDelAll",
                                        "ImageFadeIn", "ImageFadeOut", "SlideIn",   "SlideOut",
                                        "FadeIn",      "FadeOut",     "BGTargetSet", "CutInAlpha",
                                        "CutInPos",    "CutInDel",    "CutInDelAll", "Shake"};
  const auto i = static_cast<std::int32_t>(type);
  return i >= 0 && i < static_cast<std::int32_t>(std::size(names)) ? names[i] : std::string_view();
}

}  // namespace avg
