#pragma once
// Puts the back canvas at a placement the main camera recorded
// ("posx:{0} posy:{1} scalex:{2} scaley:{3}"); a loaded save replays the
// "MainCamera" entry through it after every other stage command. A
// placement at rest (position 0, scale 1) removes the entry; any other
// writes it again.
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class MainCameraRecordAction : public ActionBase {
 public:
  MainCameraRecordAction() = default;
  explicit MainCameraRecordAction(std::string_view text);

  void Do() override;

  float _posx = 0;
  float _posy = 0;
  float _scalex = 0;
  float _scaley = 0;
};

}  // namespace avg
