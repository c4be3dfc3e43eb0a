#pragma once

namespace avg {

// The items of the game tab: the item numbers of the settings table's
// catalogue-0 rows, which both the first-start defaults and the settings
// screen's ranges are read from.
enum class ENUM_GAMESETTING_ITEM {
  GameSpeedType = 0,
  GameQuickMenuShowState = 1,
  GameDialogAlpha = 2,
  GameTextSpeed = 3,
  GameFeelingUp = 4,
  GameReadModeSpeed = 5,
  GamePauseByReadModeState = 6,
  GameForceModeSpeed = 7,
  GamePauseByForceModeState = 8,
  GameAutoModeSpeed = 9,
  GamePauseByAutoModeState = 10,
};

}  // namespace avg
