/*
 * Builds the tween that suits each camera group from a filled bank. The three GetCameraTween
 * overrides go through MakeTween, which sets up the tween's own move from the bank's values, so
 * the banks can be emptied afterwards; the background and character systems then add their target.
 * The base class makes no tweens.
 */
#include "src/stage/camera/CameraSystem.h"

#include "src/stage/camera/BGCameraTween.h"
#include "src/stage/camera/CharaCameraTween.h"
#include "src/stage/camera/MainCameraTween.h"

namespace avg {

namespace {

template <typename T>
std::unique_ptr<T> MakeTween(const CameraParamter& args) {
  auto tween = std::make_unique<T>();
  SetupCameraMove(args, tween->CamArgs());
  return tween;
}

}  // namespace

CameraSystem::CameraSystem() = default;
CameraSystem::~CameraSystem() = default;
std::vector<std::unique_ptr<CameraTween>> CameraSystem::GetCameraTweenList() { return {}; }
std::unique_ptr<CameraTween> CameraSystem::GetCameraTween(int, const CameraParamter&, std::string_view) {
  return nullptr;
}

std::vector<std::unique_ptr<CameraTween>> MainCameraSystem::GetCameraTweenList() {
  std::vector<std::unique_ptr<CameraTween>> out;
  // One move is carried through all banks in item and bank order, so a value that a bank does not
  // flag keeps the run an earlier bank gave it.
  CameraMove shared;
  for (auto& [index, item] : _CamItemParamDic)
    for (int bank = 0; bank < kCameraBankCount; ++bank) {
      if (!item.HasParamter(bank)) continue;
      SetupCameraMove(*item.GetParamter(bank), shared);
      auto tween = std::make_unique<CameraTween>();
      tween->SetCameraArgs(CameraMove::Copy(shared));
      // Must follow the copy, because Copy resets the target type to 0.
      tween->CamArgs().TargetType = static_cast<int>(ENUM_CAMERA_TARGET::All);
      out.push_back(std::move(tween));
    }
  return out;
}

std::unique_ptr<CameraTween> MainCameraSystem::GetCameraTween(int, const CameraParamter& args, std::string_view) {
  return MakeTween<MainCameraTween>(args);
}

std::unique_ptr<CameraTween> BGCameraSystem::GetCameraTween(int index, const CameraParamter& args, std::string_view) {
  auto tween = MakeTween<BGCameraTween>(args);
  // Item 1 aims at the current background and item 0 at the previous one; another index leaves the
  // target as the tween was constructed.
  if (index == static_cast<int>(ENUM_CAMERA_TARGET_TYPE::URA))
    tween->CamArgs().TargetType = static_cast<int>(ENUM_CAMERA_TARGET::BGCur);
  else if (index == static_cast<int>(ENUM_CAMERA_TARGET_TYPE::OMOTE))
    tween->CamArgs().TargetType = static_cast<int>(ENUM_CAMERA_TARGET::BGPre);
  return tween;
}

std::unique_ptr<CameraTween> CharaCameraSystem::GetCameraTween(int index, const CameraParamter& args,
                                                               std::string_view data) {
  auto tween = MakeTween<CharaCameraTween>(args);
  tween->SetRoleGroup(data);
  tween->SetRoleTweenType(index);
  return tween;
}

}  // namespace avg
