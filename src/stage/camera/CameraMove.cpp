/*
 * Turns a bank into eased runs and steps them. SetupCameraMove starts a run for each flagged
 * value, Exec advances the runs frame by frame, and both Exec and Update leave their results in
 * DrawArgs, which the getters read. Setting up the same move again starts the flagged values from
 * where they stand and leaves the other runs alone.
 */
#include "src/stage/camera/CameraMove.h"

namespace avg {

void CameraMove::Initialize() {
  DrawArgs.Initialize();
  PosX.Init(DrawArgs.PosX);
  PosY.Init(DrawArgs.PosY);
  PointX.Init(DrawArgs.PointX);
  PointY.Init(DrawArgs.PointY);
  RotZ.Init(DrawArgs.RotZ);
  ZoomX.Init(DrawArgs.ZoomX);
  ZoomY.Init(DrawArgs.ZoomY);
  ColorR.Init(DrawArgs.ColorR);
  ColorG.Init(DrawArgs.ColorG);
  ColorB.Init(DrawArgs.ColorB);
  ShakeX.Init();
  ShakeY.Init();
}

// Adding 0 leaves the counters alone, so repeated calls give the same values. The shake offsets
// are not refreshed here.
void CameraMove::Update() {
  DrawArgs.PosX = PosX.TimeArgs.Exec(0);
  DrawArgs.PosY = PosY.TimeArgs.Exec(0);
  DrawArgs.PointX = PointX.TimeArgs.Exec(0);
  DrawArgs.PointY = PointY.TimeArgs.Exec(0);
  DrawArgs.RotZ = RotZ.Evaluate();
  DrawArgs.ZoomX = ZoomX.TimeArgs.Exec(0);
  DrawArgs.ZoomY = ZoomY.TimeArgs.Exec(0);
  DrawArgs.ColorR = ColorR.TimeArgs.Exec(0);
  DrawArgs.ColorG = ColorG.TimeArgs.Exec(0);
  DrawArgs.ColorB = ColorB.TimeArgs.Exec(0);
}

void CameraMove::Exec(float add) {
  auto step = [add](AdvCameraMoveArgs& run, float& draw) {
    // A run at rest is skipped and its draw value stays as it was.
    if (run.IsExec()) draw = run.Exec(add);
  };
  step(PosX, DrawArgs.PosX);
  step(PosY, DrawArgs.PosY);
  step(PointX, DrawArgs.PointX);
  step(PointY, DrawArgs.PointY);
  if (RotZ.IsExec()) DrawArgs.RotZ = RotZ.Exec(add);
  step(ZoomX, DrawArgs.ZoomX);
  step(ZoomY, DrawArgs.ZoomY);
  step(ColorR, DrawArgs.ColorR);
  step(ColorG, DrawArgs.ColorG);
  step(ColorB, DrawArgs.ColorB);
  DrawArgs.ShakeX = ShakeX.Exec(add);
  DrawArgs.ShakeY = ShakeY.Exec(add);
}

bool CameraMove::IsExec() const {
  return PosX.IsExec() || PosY.IsExec() || PointX.IsExec() || PointY.IsExec() || RotZ.IsExec() || ZoomX.IsExec() ||
         ZoomY.IsExec() || ColorR.IsExec() || ColorG.IsExec() || ColorB.IsExec() || ShakeX.IsExec() ||
         ShakeY.IsExec();
}

void CameraMove::Finish() {
  for (AdvCameraMoveArgs* run : {&PosX, &PosY, &PointX, &PointY, &ZoomX, &ZoomY, &ColorR, &ColorG, &ColorB})
    run->Set();
  // Advancing by the whole length passes the end from wherever the turn stands: 0.4 s into a 1.5 s
  // turn, the count becomes 1.9.
  if (RotZ.IsExec()) RotZ.Exec(RotZ.MoveArgs.TimeArgs.FrameEnd);
  ShakeX.TimeArgs.FrameNow = ShakeX.TimeArgs.FrameEnd;
  ShakeY.TimeArgs.FrameNow = ShakeY.TimeArgs.FrameEnd;
  Update();
  // Update does not write the shakes, so without this the last offset would stay in the picture.
  DrawArgs.ShakeX = DrawArgs.ShakeY = 0;
}

void SetupCameraMove(const CameraParamter& param, CameraMove& move) {
  const CameraFlag& flag = param._cameraFlag;
  auto run = [](AdvCameraMoveArgs& args, int pattern, float end, float msec) {
    // Banks hold milliseconds and the runs count seconds, so 500 becomes 0.5.
    args.SetTime(pattern, args.GetNow(), end, msec * 0.001f);
  };
  if (flag.IsPosX()) run(move.PosX, param.PosX.Pattern, param.PosX.Num, param.PosX.Msec);
  if (flag.IsPosY()) run(move.PosY, param.PosY.Pattern, param.PosY.Num, param.PosY.Msec);
  if (flag.IsPointX()) run(move.PointX, param.PointX.Pattern, param.PointX.Num, param.PointX.Msec);
  if (flag.IsPointY()) run(move.PointY, param.PointY.Pattern, param.PointY.Num, param.PointY.Msec);
  if (flag.IsAngle())
    move.RotZ.SetTime(param.Angle.Pattern, move.RotZ.GetRot(), param.Angle.Rot, static_cast<int>(param.Angle.RollLap),
                      static_cast<int>(param.Angle.RollDir), param.Angle.Msec * 0.001f);
  // Percent becomes a scale factor with 1 as full size: 150 gives 1.5.
  if (flag.IsZoomX()) run(move.ZoomX, param.ZoomX.Pattern, param.ZoomX.Num * 0.01f, param.ZoomX.Msec);
  if (flag.IsZoomY()) run(move.ZoomY, param.ZoomY.Pattern, param.ZoomY.Num * 0.01f, param.ZoomY.Msec);
  // The three channels share one curve and one duration, so they arrive together.
  if (flag.IsColor()) {
    run(move.ColorR, param.Color.Pattern, param.Color.R, param.Color.Msec);
    run(move.ColorG, param.Color.Pattern, param.Color.G, param.Color.Msec);
    run(move.ColorB, param.Color.Pattern, param.Color.B, param.Color.Msec);
  }
  if (flag.IsShakeX()) SetupCameraShake(param.Shake.ShakeX, move.ShakeX);
  if (flag.IsShakeY()) SetupCameraShake(param.Shake.ShakeY, move.ShakeY);
  // The flag is replaced, not merged: after a second setup it names only the second bank's values,
  // even if earlier runs still go on.
  move._cameraFlag = flag;
}

void SetupCameraShake(const ShakeParamter& param, AdvCameraShakeArgs& args) {
  // Down sets no type, gear or range, so it works on the shake that args already holds.
  if (param.Power == static_cast<int>(ENUM_ADV_CAMERA_SHAKE_POWER::Down)) {
    args.OffNever();
    args.SetTime(0, param.Sec);
    return;
  }
  const bool up = param.Power == static_cast<int>(ENUM_ADV_CAMERA_SHAKE_POWER::Up);
  const float start = up ? 0.0f : 1.0f;
  if (up) args.OnNever();
  // With no range there is nothing to swing, so this ends the way Down does, and for Up it takes
  // back the OnNever made just above.
  if (param.Range > 0) {
    // Any type other than Random counts as Normal, unknown numbers included.
    const int type = param.Type == static_cast<int>(ENUM_ADV_CAMERA_SHAKE_TYPE::Random)
                         ? static_cast<int>(ENUM_ADV_CAMERA_SHAKE_TYPE::Random)
                         : static_cast<int>(ENUM_ADV_CAMERA_SHAKE_TYPE::Normal);
    args.Set(type, param.Gear, param.Range, start, 1, param.Sec);
  } else {
    args.SetTime(0, param.Sec);
    args.OffNever();
  }
}

// For 300 the size doubles from 1 up to 512; 2048 stays 2048 and 2049 gives 4096. The early return
// also keeps the doubling from overflowing on huge input.
int GetMaxQuadraticNum(float num) {
  // Small pictures get a size of their own: 0 would make a zero-size target.
  if (num > 2048) return 4096;
  int size = 1;
  while (static_cast<float>(size) < num) size *= 2;
  return size;
}

}  // namespace avg
