#pragma once
// The story scripts' coordinate grid. Scripts place things on a grid 960
// wide and 544 high; the stage is 1280 by 720, and the talk window's texts
// scale the grid to the screen. Each conversion multiplies before it
// divides, so a script position lands on the same stage position it always
// has.

namespace avg {

struct ScriptGrid {
  static constexpr float kWidth = 960.0f;
  static constexpr float kHeight = 544.0f;
  static constexpr float kStageWidth = 1280.0f;
  static constexpr float kStageHeight = 720.0f;
  // The background move counts y on a grid 540 high, not 544.
  static constexpr float kBackgroundMoveHeight = 540.0f;

  // A script x on a stage (or screen) `width` wide, a y on one `height` high.
  static constexpr float ScaleX(float x, float width) { return x * width / kWidth; }
  static constexpr float ScaleY(float y, float height) { return y * height / kHeight; }
  // A script x or y on the 1280 by 720 stage.
  static constexpr float StageX(float x) { return ScaleX(x, kStageWidth); }
  static constexpr float StageY(float y) { return ScaleY(y, kStageHeight); }
  // A background move's y on the stage.
  static constexpr float BackgroundMoveY(float y) { return y * kStageHeight / kBackgroundMoveHeight; }
  // A cut-in's x offset on the stage: cut-ins scale x by the stage's width
  // over its height.
  static constexpr float CutInX(float x) { return x * kStageWidth / kStageHeight; }
};

}  // namespace avg
