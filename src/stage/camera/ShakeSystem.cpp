/*
 * Collects shake settings per camera group and bank, turns them into timed arguments and moves one
 * node by them. The setters fill _ShakeParamDic, Setup converts its banks into a list of groups,
 * and StartShake takes such a list together with an end callback. Update then plays the group at
 * _index, adding offsets to the position saved at the start. Both End and StopShake clear the
 * running state first and call the callback last.
 */
#include "src/stage/camera/ShakeSystem.h"

#include <utility>

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/camera/CameraManager.h"
#include "src/stage/camera/CameraParamter.h"
#include "src/stage/camera/CameraSystem.h"
#include "src/stage/characters/RolePoolSystem.h"

namespace avg {

// Returns null for a bank out of range, or for an unknown group when make is false. With make set,
// a new group starts with five empty banks.
ShakeSystem::Bank* ShakeSystem::BankOf(int target, int bank, bool make, const char* what) {
  if (!IsCameraBank(bank)) {
    Log::Warning("ShakeSystem: {0} for bank {1} refused: the banks are 0 to 4", what, bank);
    return nullptr;
  }
  auto it = _ShakeParamDic.find(target);
  if (it == _ShakeParamDic.end()) {
    if (!make) return nullptr;
    it = _ShakeParamDic.emplace(target, std::array<Bank, 5>{}).first;
  }
  return &it->second[static_cast<std::size_t>(bank)];
}

void ShakeSystem::SetShakeParam(ShakeParamter& param, int type, int power, int gear, int range, int sec) {
  // Thousandths become units and milliseconds become seconds: a range of 1500 gives 1.5 and 500 ms
  // gives 0.5 s.
  param.Range = static_cast<float>(range) * 0.001f;
  param.Type = type;
  param.Power = power;
  param.Gear = gear;
  param.Sec = static_cast<float>(sec) * 0.001f;
}

void ShakeSystem::SetShakeParamX(int type, int power, int gear, int range, int sec, int target, int camindex, int bank,
                                 std::string_view charaname) {
  Bank* b = BankOf(target, bank, true, "a horizontal shake");
  if (!b) return;
  // emplace discards an earlier setting of this axis, so the last one counts, and a length given
  // by SetShakeCount is lost if the axis is set again.
  SetShakeParam(b->X.emplace(), type, power, gear, range, sec);
  // The item and the character name are kept once for the whole system, not per bank, so the
  // latest accepted setting on either axis decides both.
  _ShakeCamType = camindex;
  _ShakeCharaName = std::string(charaname);
}

void ShakeSystem::SetShakeParamY(int type, int power, int gear, int range, int sec, int target, int camindex, int bank,
                                 std::string_view charaname) {
  Bank* b = BankOf(target, bank, true, "a vertical shake");
  if (!b) return;
  SetShakeParam(b->Y.emplace(), type, power, gear, range, sec);
  _ShakeCamType = camindex;
  _ShakeCharaName = std::string(charaname);
}

void ShakeSystem::SetShakeCount(int count, int bank, int target, int) {
  // A count for a group without settings is dropped here, before BankOf could log a refused bank.
  if (!IsShake(target)) return;
  Bank* b = BankOf(target, bank, false, "a shake length");
  if (!b) return;
  // 90 frames become 1.5 seconds. An axis not yet set stays unset, so the count has to follow the
  // axis settings.
  const float sec = static_cast<float>(count) / 60.0f;
  if (b->X) b->X->Sec = sec;
  if (b->Y) b->Y->Sec = sec;
}

// Turns one axis setting into shake arguments. Down drops the amplitude to 0, which leaves a still
// wait; Up starts its envelope at 0 instead of 1 and marks the shake as never ending.
ShakeArgs ShakeSystem::ConvertShakeArgs(const ShakeParamter& p) {
  ShakeArgs args;
  args.TimeArgs.Init();
  float start = 1, end = 1, amplitude = p.Range;
  if (p.Power == static_cast<int>(ENUM_ADV_CAMERA_SHAKE_POWER::Down)) {
    args.Never = false;
    amplitude = 0;
  } else if (p.Power == static_cast<int>(ENUM_ADV_CAMERA_SHAKE_POWER::Up)) {
    args.Never = true;
    start = 0;
  }
  if (amplitude > 0) {
    args.Power = amplitude;
    // Any type other than Random is played as Normal.
    args.Type = static_cast<int>(p.Type == static_cast<int>(ENUM_SHAKE_TYPE::Random) ? ENUM_SHAKE_TYPE::Random
                                                                                        : ENUM_SHAKE_TYPE::Normal);
    args.Gear = p.Gear;
    args.TimeArgs.Init(0, start, end, 0, p.Sec, 0);
  } else {
    // Held still for its seconds.
    args.TimeArgs.Init(0, 0, 0, 0, p.Sec, 0);
    // This overrides the flag set for Up: with a range of 0 it would otherwise stand still and
    // never end.
    args.Never = false;
  }
  return args;
}

ShakeTweenArgs ShakeSystem::Setup() {
  ShakeTweenArgs out;
  if (_ShakeParamDic.size() == 1) {
    const int group = _ShakeParamDic.begin()->first;
    const bool known = group == static_cast<int>(ENUM_ADV_CAMERA_TASK_GROUP::BG) ||
                       group == static_cast<int>(ENUM_ADV_CAMERA_TASK_GROUP::Main) ||
                       group == static_cast<int>(ENUM_ADV_CAMERA_TASK_GROUP::CHARA_ONE);
    if (known) {
      for (const Bank& bank : _ShakeParamDic.begin()->second)
        if (bank.X && bank.Y) out.ShakeArgsList.push_back({ConvertShakeArgs(*bank.X), ConvertShakeArgs(*bank.Y)});
      _ShakeParamDic.clear();
      out.ShakeTransfType = group;
    }
  } else if (_ShakeParamDic.size() > 1) {
    Log::Warning("ShakeSystem: shakes are described for {0} camera groups at once; nothing shakes",
                 _ShakeParamDic.size());
  }
  out.CameraType = _ShakeCamType;
  out.CharaGroupName = std::move(_ShakeCharaName);
  // A moved-from string has no defined content, so it is cleared to keep the name out of the next
  // shake.
  _ShakeCharaName.clear();
  return out;
}

engine::GameObject* ShakeSystem::GetTarget(int transftype, int camtype, std::string_view charaname) {
  switch (static_cast<ENUM_ADV_CAMERA_TASK_GROUP>(transftype)) {
    case ENUM_ADV_CAMERA_TASK_GROUP::CHARA_ONE: {
      auto* roles = GameRegistry::Get<RolePoolSystem>();
      return roles && roles->isHasRoleObj(charaname) ? roles->GetRoleObj(charaname) : nullptr;
    }
    case ENUM_ADV_CAMERA_TASK_GROUP::BG: {
      CameraManager* cameras = GameRegistry::Get<CameraManager>();
      BGCameraSystem* system = cameras ? cameras->BGCameraSystem() : nullptr;
      BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
      BGManager* bg = canvas ? canvas->BgMgr() : nullptr;
      if (!system || !bg) return nullptr;
      // URA picks the picture of the current background, any other item that of the previous one.
      const int seed = camtype == static_cast<int>(ENUM_CAMERA_TARGET_TYPE::URA) ? system->CurBGShowArgs.BGSeed
                                                                                 : system->PreBGShowArgs.BGSeed;
      return bg->GetImgTransfByName(seed);
    }
    case ENUM_ADV_CAMERA_TASK_GROUP::Main: {
      // The whole stage: the node under the back canvas that holds every
      // stage picture. The back canvas itself is drawn fitted to its camera
      // wherever its own node stands, so moving that node shows nothing.
      BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
      return canvas ? canvas->MainCameraTransf() : nullptr;
    }
    default: return nullptr;
  }
}

void ShakeSystem::StartShake(std::vector<ShakeArgsGroup> list, int transfType, int camType, std::string_view charaname,
                             std::function<void()> endhandle) {
  // Stopping comes first because it puts the old node back; otherwise a shake on the same node
  // would save a shifted place as its base.
  StopShake();
  _ShakeArgsList = std::move(list);
  engine::GameObject* node = GetTarget(transfType, camType, charaname);
  _shakeTransf = engine::Ref<engine::GameObject>(node);
  _shakeEndEvent = std::move(endhandle);
  isStart = true;
  _index = 0;
  // Without a node the shake still plays out its time and reports its end.
  _curTransfPos = node ? node->LocalPosition() : engine::Vec3{0, 0, 0};
}

void ShakeSystem::Update(float time) {
  if (!isStart) return;
  // The end comes one update after the last group: with two groups _index goes 0, 1, 2, and the
  // next call finds 2 >= 2. An empty list ends on the first update.
  if (_index >= _ShakeArgsList.size()) {
    End();
    return;
  }
  ShakeArgsGroup& group = _ShakeArgsList[_index];
  const float c = group.ShakeArgX.Exec(time);
  const float d = group.ShakeArgY.Exec(time);
  if (group.ShakeArgX.IsNever() || group.ShakeArgY.IsNever()) {
    // The callback is emptied before it is called, so later frames do not report again. This
    // branch leaves _index alone, so groups after a never-ending one are not reached.
    if (_shakeEndEvent) std::exchange(_shakeEndEvent, nullptr)();
  } else if (group.ShakeArgX.IsEnd() && group.ShakeArgY.IsEnd() && 2 * c == 0 && 2 * d == 0) {
    ++_index;
  }
  if (engine::GameObject* node = _shakeTransf.Get()) node->SetLocalPosition(_curTransfPos + engine::Vec3{2 * c, 2 * d, 0});
}

void ShakeSystem::End() {
  isStart = false;
  _ShakeArgsList.clear();
  // The callback runs last, when the state is already cleared, so it can start another shake
  // without this function undoing it.
  if (_shakeEndEvent) std::exchange(_shakeEndEvent, nullptr)();
}

void ShakeSystem::StopShake() {
  if (!isStart) return;
  isStart = false;
  _ShakeArgsList.clear();
  // A stop can come in mid-swing, so the saved position is put back here. For a never-ending shake
  // that has already reported, this is the main effect left.
  if (engine::GameObject* node = _shakeTransf.Get()) node->SetLocalPosition(_curTransfPos);
  _curTransfPos = {0, 0, 0};
  if (_shakeEndEvent) std::exchange(_shakeEndEvent, nullptr)();
}

}  // namespace avg
