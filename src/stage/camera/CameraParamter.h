#pragma once
// The parameter banks of the stage cameras. A script never moves a camera
// in one command: it writes one value per command into a bank (group, item,
// bank 0 to 4) and then a count command turns the bank into a camera tween.
// A bank remembers which values it holds in its flag.
//
// Units as stored: positions and points in script units, zooms in percent,
// angles in degrees, colours 0 to 255, every Msec in milliseconds, shake
// ranges and seconds already divided by 1000.
#include <array>
#include <cstdint>
#include <optional>

#include "src/stage/camera/CameraArgs.h"

namespace avg {

enum class ENUM_ADV_CAMERA_TASK_GROUP : std::int32_t { Main = 0, BG = 1, CHARA_ALL = 2, CHARA_ONE = 3, MAX = 4 };
enum class ENUM_CAMERA_TARGET_TYPE : std::int32_t { OMOTE = 0, URA = 1 };

enum class ENUM_CAMERA_FLAG : std::int32_t {
  None = 0,
  PosX = 1,
  PosY = 2,
  PointX = 4,
  PointY = 8,
  Angle = 16,
  ZoomX = 32,
  ZoomY = 64,
  Color = 128,
  Roll = 256,
  ShakeX = 512,
  ShakeY = 1024,
  Pattern = 2048,
};

enum class ENUM_CAMERA_PROC : std::int32_t {
  CAMERA_PROC_NONE = 0,
  CAMERA_PROC_RESET = 1,
  CAMERA_PROC_POS_X = 2,
  CAMERA_PROC_POS_Y = 3,
  CAMERA_PROC_POINT_X = 4,
  CAMERA_PROC_POINT_Y = 5,
  CAMERA_PROC_ANGLE = 6,
  CAMERA_PROC_ZOOM_X = 7,
  CAMERA_PROC_ZOOM_Y = 8,
  CAMERA_PROC_COLOR = 9,
  CAMERA_PROC_ROLL = 10,
  CAMERA_PROC_SHAKE_X = 11,
  CAMERA_PROC_SHAKE_Y = 12,
  CAMERA_PROC_PATTERN = 13,
  CAMERA_PROC_COUNT = 14,
};

// The number of banks of one camera item (and of one shake group).
inline constexpr int kCameraBankCount = 5;
inline constexpr bool IsCameraBank(int bank) { return bank >= 0 && bank < kCameraBankCount; }

struct CameraFlag {
  std::int32_t _flag = 0;

  void Clean() { _flag = 0; }
  void On(int value) { _flag |= value; }
  void On(ENUM_CAMERA_FLAG f) { On(static_cast<int>(f)); }
  bool Is(int flag) const { return (_flag & flag) != 0; }
  bool Is(ENUM_CAMERA_FLAG f) const { return Is(static_cast<int>(f)); }
  void OnPosX() { On(ENUM_CAMERA_FLAG::PosX); }
  void OnPosY() { On(ENUM_CAMERA_FLAG::PosY); }
  void OnPointX() { On(ENUM_CAMERA_FLAG::PointX); }
  void OnPointY() { On(ENUM_CAMERA_FLAG::PointY); }
  void OnAngle() { On(ENUM_CAMERA_FLAG::Angle); }
  void OnZoomX() { On(ENUM_CAMERA_FLAG::ZoomX); }
  void OnZoomY() { On(ENUM_CAMERA_FLAG::ZoomY); }
  void OnColor() { On(ENUM_CAMERA_FLAG::Color); }
  void OnShakeX() { On(ENUM_CAMERA_FLAG::ShakeX); }
  void OnShakeY() { On(ENUM_CAMERA_FLAG::ShakeY); }
  bool IsPosX() const { return Is(ENUM_CAMERA_FLAG::PosX); }
  bool IsPosY() const { return Is(ENUM_CAMERA_FLAG::PosY); }
  bool IsPointX() const { return Is(ENUM_CAMERA_FLAG::PointX); }
  bool IsPointY() const { return Is(ENUM_CAMERA_FLAG::PointY); }
  bool IsAngle() const { return Is(ENUM_CAMERA_FLAG::Angle); }
  bool IsZoomX() const { return Is(ENUM_CAMERA_FLAG::ZoomX); }
  bool IsZoomY() const { return Is(ENUM_CAMERA_FLAG::ZoomY); }
  bool IsColor() const { return Is(ENUM_CAMERA_FLAG::Color); }
  bool IsShakeX() const { return Is(ENUM_CAMERA_FLAG::ShakeX); }
  bool IsShakeY() const { return Is(ENUM_CAMERA_FLAG::ShakeY); }
};

struct CameraPos {
  float Num = 0;
  float Msec = 0;
  std::int32_t Pattern = 0;
};
using CameraPoint = CameraPos;
struct CameraAngle {
  float Rot = 0;
  float Msec = 0;
  float RollLap = 0;
  float RollDir = 0;
  std::int32_t Pattern = 0;
};
struct CameraZoomParam {
  float Num = 100;
  float Msec = 0;
  std::int32_t Pattern = 0;
};
struct CameraColor {
  float R = 255;
  float G = 255;
  float B = 255;
  float Msec = 0;
  std::int32_t Pattern = 0;
};

class CameraParamter {
 public:
  CameraPos PosX, PosY;
  CameraPoint PointX, PointY;
  CameraAngle Angle;
  CameraZoomParam ZoomX, ZoomY;
  CameraColor Color;
  CameraShake Shake;
  CameraFlag _cameraFlag;

  void Initialize() { *this = CameraParamter{}; }

  float GetPosX() const { return PosX.Num; }
  float GetPosY() const { return PosY.Num; }
  float GetPointX() const { return PointX.Num; }
  float GetPointY() const { return PointY.Num; }
  float GetZoomX() const { return ZoomX.Num; }
  float GetZoomY() const { return ZoomY.Num; }

  void SetPosX(int v, int msec) { PosX = {static_cast<float>(v), static_cast<float>(msec), 0}; }
  void SetPosY(int v, int msec) { PosY = {static_cast<float>(v), static_cast<float>(msec), 0}; }
  void SetPointX(int v, int msec) { PointX = {static_cast<float>(v), static_cast<float>(msec), 0}; }
  void SetPointY(int v, int msec) { PointY = {static_cast<float>(v), static_cast<float>(msec), 0}; }
  void SetZoomX(int v, int msec) { ZoomX = {static_cast<float>(v), static_cast<float>(msec), 0}; }
  void SetZoomY(int v, int msec) { ZoomY = {static_cast<float>(v), static_cast<float>(msec), 0}; }
  void SetAngle(int angle, int lap, int dir, int msec) {
    Angle = {static_cast<float>(angle), static_cast<float>(msec), static_cast<float>(lap), static_cast<float>(dir), 0};
  }
  void SetRoll(int lap) { Angle.RollLap = static_cast<float>(lap); }
  void SetColor(int r, int g, int b, int msec) {
    Color = {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(msec), 0};
  }
  void SetColorR(int v) { Color.R = static_cast<float>(v); }
  void SetColorG(int v) { Color.G = static_cast<float>(v); }
  void SetColorB(int v) { Color.B = static_cast<float>(v); }
  // Range and seconds arrive in thousandths.
  static void SetShake(ShakeParamter& shake, int type, int power, int gear, int range, int msec) {
    shake.Type = type;
    shake.Power = power;
    shake.Gear = gear;
    shake.Range = static_cast<float>(range) * 0.001f;
    shake.Sec = static_cast<float>(msec) * 0.001f;
  }
  void SetShakeX(int type, int power, int gear, int range, int msec) { SetShake(Shake.ShakeX, type, power, gear, range, msec); }
  void SetShakeY(int type, int power, int gear, int range, int msec) { SetShake(Shake.ShakeY, type, power, gear, range, msec); }
  void SetPattern(int pos, int angle, int zoom, int color) {
    PosX.Pattern = PosY.Pattern = PointX.Pattern = PointY.Pattern = pos;
    Angle.Pattern = angle;
    ZoomX.Pattern = ZoomY.Pattern = zoom;
    Color.Pattern = color;
  }
  // A count of frames at 60 per second.
  void SetShakeCount(int count) { Shake.ShakeX.Sec = Shake.ShakeY.Sec = static_cast<float>(count) / 60.0f; }
  void SetCount(int count) {
    const float ms = static_cast<float>(count * 1000 / 60);
    PosX.Msec = PosY.Msec = PointX.Msec = PointY.Msec = ms;
    Angle.Msec = ZoomX.Msec = ZoomY.Msec = Color.Msec = ms;
    SetShakeCount(count);
  }
};

// The five banks of one camera target; a bank is made on first use and
// lives until the batch is formed.
class CameraItem {
 public:
  // Null for a bank outside 0 to 4.
  CameraParamter* GetParamter(int bank) {
    if (!IsCameraBank(bank)) return nullptr;
    std::optional<CameraParamter>& entry = ParamList[static_cast<std::size_t>(bank)];
    if (!entry) entry.emplace();
    return &*entry;
  }
  void ResetParamIndex() { ParamList = {}; }
  bool HasParamter(int bank) const { return IsCameraBank(bank) && ParamList[static_cast<std::size_t>(bank)].has_value(); }

  std::array<std::optional<CameraParamter>, kCameraBankCount> ParamList;
};

}  // namespace avg
