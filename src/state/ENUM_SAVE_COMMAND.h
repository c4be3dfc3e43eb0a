#pragma once
// The kinds of the stage-state record's main table; their value names are
// the kind words of saved stage commands ("BGM|...", "MainCamera|...").
#include <cstdint>
#include <string_view>

namespace avg {

enum class ENUM_SAVE_COMMAND : std::int32_t {
  BGM = 0,
  VOICE = 1,
  CameraType = 2,
  TalkType = 3,
  CameraALL = 4,
  BGCamera = 5,
  FG = 6,
  OpenTextUI = 7,
  ControlTextUI = 8,
  Talk = 9,
  Selection = 10,
  SlideTween = 11,
  Shake = 12,
  Item = 13,
  CutIn = 14,
  AdjustLayer = 15,
  ScreenRender = 16,
  TextPos = 17,
  TalkCenter = 18,
  MainCamera = 19,
};

// The value name; "" for a value outside the enumeration.
constexpr std::string_view SaveCommandName(ENUM_SAVE_COMMAND kind) {
  constexpr std::string_view names[] = {"BGM",        "VOICE",       "CameraType",    "TalkType",   "CameraALL",
                                        "BGCamera",   "FG",          "OpenTextUI",    "ControlTextUI", "Talk",
                                        "Selection",  "SlideTween",  "Shake",         "Item",       "CutIn",
                                        "AdjustLayer", "ScreenRender", "TextPos",     "TalkCenter", "MainCamera"};
  const auto i = static_cast<std::int32_t>(kind);
  return i >= 0 && i < static_cast<std::int32_t>(std::size(names)) ? names[i] : std::string_view();
}

}  // namespace avg
