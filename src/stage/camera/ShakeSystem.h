#pragma once
// Screen shakes. A script describes a shake per camera group and bank, one
// setting per axis (the set-shake commands; a count command may set the
// length), then asks for it (Helper.ShakeTween): the shake command takes the
// settings out of this system when it is made, and when it runs the system
// moves one node (the whole stage, a background picture or a character)
// around its saved position every frame until the shake ends, then reports
// the end. One shake runs at a time.
//
// A shake of several groups (one per bank with both axes set) plays them in
// bank order: it moves on when both axes of the group have ended and both
// offsets are 0, and ends after the last group. A never-ending axis reports
// the end at once and shakes until stopped (a skip mode, a teardown).
//
// Created with the second wave of the system manager; stepped every frame
// with the scaled frame time in seconds. Main thread only.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/stage/camera/CameraArgs.h"

namespace avg {

using ENUM_SHAKE_TYPE = ENUM_ADV_CAMERA_SHAKE_TYPE;

struct ShakeArgsGroup {
  ShakeArgs ShakeArgX;
  ShakeArgs ShakeArgY;
};

struct ShakeTweenArgs {
  std::vector<ShakeArgsGroup> ShakeArgsList;
  int ShakeTransfType = 0;
  int CameraType = 0;
  std::string CharaGroupName;
};

class ShakeSystem {
 public:
  // One axis's setting into bank `bank` (0 to 4) of group `target`: range
  // in thousandths, sec in milliseconds. A bank outside 0 to 4 is refused
  // with a log.
  void SetShakeParamX(int type, int power, int gear, int range, int sec, int target, int camindex, int bank,
                      std::string_view charaname);
  void SetShakeParamY(int type, int power, int gear, int range, int sec, int target, int camindex, int bank,
                      std::string_view charaname);
  static void SetShakeParam(ShakeParamter& param, int type, int power, int gear, int range, int sec);
  // A frame count at 60 per second as the length of the bank's axes.
  void SetShakeCount(int count, int bank, int target, int camindex);
  bool IsShake(int group) const { return _ShakeParamDic.count(group) != 0; }

  static ShakeArgs ConvertShakeArgs(const ShakeParamter& param);
  // Takes the described shake out: with exactly one group holding settings
  // (BG, Main or CHARA_ONE), its banks with both axes in bank order.
  ShakeTweenArgs Setup();
  // A shake already running is stopped first (its end reported).
  void StartShake(std::vector<ShakeArgsGroup> list, int transfType, int camType, std::string_view charaname,
                  std::function<void()> endhandle);
  static engine::GameObject* GetTarget(int transftype, int camtype, std::string_view charaname);

  void Update(float time);
  // The shake ends where it stands (its last offsets were 0).
  void End();
  // A running shake stops: its node goes back to where it was and the end
  // is reported.
  void StopShake();

  bool IsStart() const { return isStart; }
  // The node being shaken (null when none or gone).
  engine::GameObject* ShakeTarget() const { return _shakeTransf.Get(); }

 private:
  struct Bank {
    std::optional<ShakeParamter> X;
    std::optional<ShakeParamter> Y;
  };
  Bank* BankOf(int target, int bank, bool make, const char* what);

  std::map<int, std::array<Bank, 5>> _ShakeParamDic;
  std::vector<ShakeArgsGroup> _ShakeArgsList;
  int _ShakeCamType = 0;
  std::string _ShakeCharaName;
  engine::Ref<engine::GameObject> _shakeTransf;
  std::function<void()> _shakeEndEvent;
  bool isStart = false;
  std::size_t _index = 0;
  engine::Vec3 _curTransfPos{0, 0, 0};
};

}  // namespace avg
