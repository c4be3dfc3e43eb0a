#pragma once
// The camera systems: per camera group, the camera items (each with its
// five parameter banks, keyed by ENUM_CAMERA_TARGET_TYPE as a plain int) and
// the kind of camera tween a count command turns a bank into. The main
// camera moves the whole stage, the background camera one background
// picture, the character camera one character or cut-in.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "src/stage/camera/CameraParamter.h"
#include "src/stage/pictures/BGManager.h"

namespace avg {

class CameraTween;

class CameraSystem {
 public:
  CameraSystem();
  virtual ~CameraSystem();

  // The item under `index`, made when missing.
  virtual CameraItem* GetCamItem(int index) { return &_CamItemParamDic[index]; }
  virtual std::vector<std::unique_ptr<CameraTween>> GetCameraTweenList();
  // The tween of this system's kind from the bank; `data` is the count
  // command's "admin" text.
  virtual std::unique_ptr<CameraTween> GetCameraTween(int index, const CameraParamter& args, std::string_view data);
  void Run() {}
  // Every item's banks are emptied.
  void ClearCameraParam() {
    for (auto& [index, item] : _CamItemParamDic) item.ResetParamIndex();
  }
  const std::map<int, CameraItem>& Items() const { return _CamItemParamDic; }

 protected:
  std::map<int, CameraItem> _CamItemParamDic;
};

class MainCameraSystem : public CameraSystem {
 public:
  // One plain tween per filled bank of every item, each aimed at the whole
  // stage; nothing in the game asks for it.
  std::vector<std::unique_ptr<CameraTween>> GetCameraTweenList() override;
  std::unique_ptr<CameraTween> GetCameraTween(int index, const CameraParamter& args, std::string_view data) override;
};

class BGCameraSystem : public CameraSystem {
 public:
  std::unique_ptr<CameraTween> GetCameraTween(int index, const CameraParamter& args, std::string_view data) override;
  // Set by the background manager each time it shows a background.
  void UpdateBGShowArgs(const BGCameraShowArgs& pre, const BGCameraShowArgs& cur) {
    PreBGShowArgs = pre;
    CurBGShowArgs = cur;
  }
  // The current background becomes the previous one; the current is cleared.
  void ForwardBGShowArgs() {
    PreBGShowArgs = CurBGShowArgs;
    CurBGShowArgs = BGCameraShowArgs{};
  }

  BGCameraShowArgs PreBGShowArgs;
  BGCameraShowArgs CurBGShowArgs;
};

class CharaCameraSystem : public CameraSystem {
 public:
  std::unique_ptr<CameraTween> GetCameraTween(int index, const CameraParamter& args, std::string_view data) override;
};

}  // namespace avg
