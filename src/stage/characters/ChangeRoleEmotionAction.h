#pragma once
// A declared command type kept for the scripts' class table: it does nothing
// of its own. Expression changes go through RoleManager::ChangeRoleEmotion,
// which queues a ShowRoleExtAction.
#include <string>

#include "src/story/runner/ActionBase.h"

namespace avg {

class ChangeRoleEmotionAction : public ActionBase {
 public:
  ChangeRoleEmotionAction() = default;

  std::string Name;
  std::string bodyPath;
  std::string facePath;
  std::string faceArgs;
  std::string eyeArgs;
  std::string mouthArgs;
  std::string emotion;
  float rolePosx = 0;
  float rolePosy = 0;
};

}  // namespace avg
