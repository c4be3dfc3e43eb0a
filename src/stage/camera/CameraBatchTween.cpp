/*
 * Runs one camera command from its text, entirely within the constructor. Most commands only store
 * a value in a parameter bank, chosen by group, item and bank number, and raise the flag that
 * marks the value as set. The count command gives the bank its duration and turns it into a tween
 * for the running story module, so the values it is to carry have to be stored before it. For a
 * group that is shaking, the count goes to the shake system instead.
 */
#include "src/stage/camera/CameraBatchTween.h"

#include <cmath>

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/stage/camera/CameraManager.h"
#include "src/stage/camera/CameraParamter.h"
#include "src/stage/camera/CameraSystem.h"
#include "src/stage/camera/CameraTween.h"
#include "src/stage/camera/ShakeSystem.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

CameraBatchTween::CameraBatchTween(std::string_view text) {
  if (std::optional<ArgDict> dict = SetArgs(text, SaveCond::TillRemove)) sd = std::move(*dict);
  // A key that is absent or not a number leaves the member at its default.
  auto readInt = [&](const char* key, int& out) {
    if (std::optional<int> v = AVGUtils::IntValue(sd, key)) out = *v;
  };
  readInt("proc", _procType);
  readInt("camgroup", _camGroup);
  readInt("camitemindex", _camItemIndex);
  readInt("bank", bank);
  // Only strParam gets the underscores, so a-b becomes a_b there while sd keeps the original text.
  if (auto it = sd.find("admin"); it != sd.end()) {
    strParam = it->second;
    for (char& c : strParam)
      if (c == '-') c = '_';
  }
  Run();
}

void CameraBatchTween::Run() {
  CameraManager* cameras = GameRegistry::Get<CameraManager>();
  CameraSystem* system = cameras ? cameras->GetCameraSystem(_camGroup) : nullptr;
  // Without a camera manager the command is dropped silently; the warning is for a manager that
  // does not know the group.
  if (!system) {
    if (cameras) Log::Warning("CameraBatchTween: camera group {0} has no camera ({1})", _camGroup, args);
    return;
  }
  // Checked before the bank is fetched, so GetParamter is not asked for a number outside the
  // range.
  if (!IsCameraBank(bank)) {
    Log::Warning("CameraBatchTween: bank {0} refused, the banks are 0 to 4 ({1})", bank, args);
    return;
  }
  CameraItem* item = system->GetCamItem(_camItemIndex);
  CameraParamter* param = item ? item->GetParamter(bank) : nullptr;
  if (!param) return;
  // Both readers turn a missing or unreadable number into 0, and the flag is still raised, so an
  // omitted value counts as a goal of 0.
  auto num = [&](const char* key) { return static_cast<float>(AVGUtils::IntValue(sd, key).value_or(0)); };
  auto integer = [&](const char* key) { return AVGUtils::IntValue(sd, key).value_or(0); };
  CameraFlag& flag = param->_cameraFlag;

  switch (static_cast<ENUM_CAMERA_PROC>(_procType)) {
    // X values are stored negated and Y values as given: posx 100 becomes -100, posy 100 stays
    // 100. The point commands follow the same rule.
    case ENUM_CAMERA_PROC::CAMERA_PROC_POS_X:
      param->PosX = {-num("posx"), 0, 0};
      flag.OnPosX();
      break;
    case ENUM_CAMERA_PROC::CAMERA_PROC_POS_Y:
      param->PosY = {num("posy"), 0, 0};
      flag.OnPosY();
      break;
    case ENUM_CAMERA_PROC::CAMERA_PROC_POINT_X:
      param->PointX = {-num("pointx"), 0, 0};
      flag.OnPointX();
      break;
    case ENUM_CAMERA_PROC::CAMERA_PROC_POINT_Y:
      param->PointY = {num("pointy"), 0, 0};
      flag.OnPointY();
      break;
    case ENUM_CAMERA_PROC::CAMERA_PROC_ANGLE: {
      // Brings negative angles up to 0 or more, so -90 becomes 270; angles above 360 stay as they
      // are.
      float angle = num("angle");
      while (angle < 0) angle += 360;
      param->Angle = {angle, 0, num("lap"), num("dir"), 0};
      flag.OnAngle();
      break;
    }
    case ENUM_CAMERA_PROC::CAMERA_PROC_ZOOM_X:
    case ENUM_CAMERA_PROC::CAMERA_PROC_ZOOM_Y: {
      const bool x = _procType == static_cast<int>(ENUM_CAMERA_PROC::CAMERA_PROC_ZOOM_X);
      auto it = sd.find(x ? "zoomx" : "zoomy");
      const float value = it == sd.end() ? 0.0f : AVGUtils::ParseFloat(it->second).value_or(0.0f);
      // Percent, to the nearest whole number (halves to the even one).
      const CameraZoomParam zoom{std::nearbyint(value), 0, 0};
      if (x) {
        param->ZoomX = zoom;
        flag.OnZoomX();
      } else {
        param->ZoomY = zoom;
        flag.OnZoomY();
      }
      break;
    }
    case ENUM_CAMERA_PROC::CAMERA_PROC_COLOR: {
      auto it = sd.find("rgb");
      const std::string text = it == sd.end() ? std::string() : it->second;
      // A colour that cannot be read leaves the bank and its flag untouched.
      const std::optional<engine::Color> c = AVGUtils::tryHex2color(text, 1);
      if (!c) {
        Log::Error("color format error:{0}", text);
        return;
      }
      param->Color = {std::nearbyint(c->r * 255), std::nearbyint(c->g * 255), std::nearbyint(c->b * 255), 0, 0};
      flag.OnColor();
      break;
    }
    // Changes the lap count alone and keeps the angle and direction already in the bank. The angle
    // command replaces the whole record, so a roll has to follow it to last.
    case ENUM_CAMERA_PROC::CAMERA_PROC_ROLL:
      param->Angle.RollLap = num("lap");
      flag.OnAngle();
      break;
    // Both axes read the same keys but each command fills one, so shaking both takes two commands.
    case ENUM_CAMERA_PROC::CAMERA_PROC_SHAKE_X:
      CameraParamter::SetShake(param->Shake.ShakeX, integer("shaketype"), integer("power"), integer("gear"),
                               integer("range"), integer("msec"));
      flag.OnShakeX();
      break;
    case ENUM_CAMERA_PROC::CAMERA_PROC_SHAKE_Y:
      CameraParamter::SetShake(param->Shake.ShakeY, integer("shaketype"), integer("power"), integer("gear"),
                               integer("range"), integer("msec"));
      flag.OnShakeY();
      break;
    case ENUM_CAMERA_PROC::CAMERA_PROC_PATTERN: {
      const int pos = integer("pos"), angle = integer("anglepattern"), zoom = integer("zoom"), color = integer("color");
      // The break leaves this loop, not the switch: one warning is given at most, and the four
      // curves are stored even so.
      for (int curve : {pos, angle, zoom, color})
        if (curve < 0 || curve > static_cast<int>(ENUM_CAMERATIME_ACCTYPE::Re_Accele)) {
          Log::Warning("CameraBatchTween: unknown curve {0}: such a value holds still and jumps at the end ({1})",
                       curve, args);
          break;
        }
      param->SetPattern(pos, angle, zoom, color);
      break;
    }
    case ENUM_CAMERA_PROC::CAMERA_PROC_COUNT: {
      const int count = integer("msec");
      if (count <= 0)
        Log::Warning("CameraBatchTween: a count of {0} frames puts every value at its end at once ({1})", count, args);
      // Returns before the bank gets its count, so no tween is made for a shaking group.
      if (ShakeSystem* shakes = GameRegistry::Get<ShakeSystem>(); shakes && shakes->IsShake(_camGroup)) {
        shakes->SetShakeCount(count, bank, _camGroup, _camItemIndex);
        return;
      }
      param->SetCount(count);
      std::unique_ptr<CameraTween> tween = system->GetCameraTween(_camItemIndex, *param, strParam);
      if (!tween) return;
      // The module takes ownership of the tween; with no module running it is destroyed here.
      if (AVGModule* module = AVGModule::Current()) module->AddAction(std::move(tween));
      break;
    }
    // An unknown command number changes nothing and is not logged.
    default: break;
  }
}

}  // namespace avg
