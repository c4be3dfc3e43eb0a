#pragma once
// The older driver's text box: the typing speed and the automatic speed
// follow the preferences "wordSpeed" and "autoModeSpeed", the background
// follows "DlgAlpha". A message shown with `ime` appears at once; otherwise
// the box arms its click waits: one for the talk's duration, then one of
// 1 second (1 - the automatic speed in automatic mode).
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Graphic;
}  // namespace engine

namespace avg {

class Dialog : public engine::Component {
 public:
  static Dialog* instance;

  void Start() override;
  void OnDestroy() override;
  void SetMessage(std::string_view content, bool ime);
  void SetDialogAlpha();
  void OnTypeingFinished() { IsTyping = false; }
  void OnClickWindow() {}
  void RefreshWordSpeed();
  void RefreshAutoSpeed();

  float wordSpeed = 0;
  float autoSpeed = 0;
  float talkDuration = 0;
  bool IsTyping = false;
  std::string CurrentTalking;
  engine::Ref<engine::Text> typeEffect;
  engine::Ref<engine::Graphic> background;

 private:
  engine::Routine waitTalkDone();
};

// The alpha of the older boxes: "DlgAlpha" / 100 within 0..1, colour kept.
void ApplyOlderDialogAlpha(engine::Graphic* background);

}  // namespace avg
