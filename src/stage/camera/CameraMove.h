#pragma once
// One camera move: an eased run per camera value, started from where the
// value is towards a bank's target, and two shake axes. A camera tween owns
// one and steps it once per frame; the tween kind decides which of the
// values it applies to what.
#include <cstdint>

#include "src/stage/camera/CameraArgs.h"
#include "src/stage/camera/CameraParamter.h"

namespace avg {

enum class ENUM_CAMERA_TARGET : std::int32_t { Main = 0, All = 1, BGPre = 2, BGCur = 3, CharaAll = 4, CharaOne = 5 };

struct CameraDrawArgs {
  float PosX = 0, PosY = 0, PointX = 0, PointY = 0, RotZ = 0;
  float ZoomX = 1, ZoomY = 1;
  float ColorR = 255, ColorG = 255, ColorB = 255;
  float ShakeX = 0, ShakeY = 0;
  void Initialize() { *this = CameraDrawArgs{}; }
};

class CameraMove {
 public:
  CameraMove() { Initialize(); }

  CameraDrawArgs DrawArgs;
  AdvCameraMoveArgs PosX, PosY, PointX, PointY;
  AdvCameraRollArgs RotZ;
  AdvCameraMoveArgs ZoomX, ZoomY;
  AdvCameraMoveArgs ColorR, ColorG, ColorB;
  AdvCameraShakeArgs ShakeX, ShakeY;
  std::int32_t TargetType = 0;
  CameraFlag _cameraFlag;
  bool isImme = false;

  // Every run at rest at its initial draw value, both shakes reset.
  void Initialize();
  static CameraMove Copy(const CameraMove& move) {
    CameraMove out = move;
    out.TargetType = 0;
    out.isImme = false;
    return out;
  }

  float GetPosX() const { return DrawArgs.PosX; }
  float GetPosY() const { return DrawArgs.PosY; }
  float GetPointX() const { return DrawArgs.PointX; }
  float GetPointY() const { return DrawArgs.PointY; }
  float GetRotZ() const { return DrawArgs.RotZ; }
  float GetZoomX() const { return DrawArgs.ZoomX; }
  float GetZoomY() const { return DrawArgs.ZoomY; }
  float GetColorR() const { return DrawArgs.ColorR; }
  float GetColorG() const { return DrawArgs.ColorG; }
  float GetColorB() const { return DrawArgs.ColorB; }
  float GetTotalX() const { return DrawArgs.PosX - DrawArgs.PointX; }
  float GetTotalY() const { return DrawArgs.PosY - DrawArgs.PointY; }
  float GetShakeX() const { return 2 * DrawArgs.ShakeX; }
  float GetShakeY() const { return 2 * DrawArgs.ShakeY; }

  // Every run's value in place, into the draw values.
  void Update();
  // Advances the running values by `add` seconds and steps both shakes.
  void Exec(float add);
  // Whether any run or either shake envelope has not ended.
  bool IsExec() const;
  // Every eased run at its end (the skip modes' road); shakes stop.
  void Finish();
};

// Starts the runs of `move` from the bank: each value the bank flags runs
// from its current value to the bank's target over the bank's milliseconds
// in seconds; the move's flag becomes the bank's.
void SetupCameraMove(const CameraParamter& param, CameraMove& move);
// Starts one shake axis from a script's setting.
void SetupCameraShake(const ShakeParamter& param, AdvCameraShakeArgs& args);
// The power-of-two texture size that holds a picture of `num` pixels: the
// smallest power of two at least `num` (at least 1), 4096 at most.
int GetMaxQuadraticNum(float num);

}  // namespace avg
