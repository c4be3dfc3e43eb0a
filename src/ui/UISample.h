#pragma once
// A one-tap popup on the pop-up layer: it shows a text and, on a tap
// anywhere, runs the action it was handed once and closes.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace avg {

struct UISampleViewModel {
  std::string Content;
  // Runs once, on the tap that closes the popup.
  std::function<void()> SampleEvent;
};

class UISample : public BaseUIForm {
 public:
  void Collect() override;
  void Display() override;
  // The tap: the popup closes, then the action runs once.
  void OnMaskClick();

  engine::Ref<engine::Text> TextContent;
  engine::Ref<engine::Button> BtnMask;

 private:
  std::function<void()> _handle;
};

}  // namespace avg
