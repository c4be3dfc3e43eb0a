#pragma once
// The shared yes/no dialog on the pop-up layer. It shows the text it is handed
// and passes the answer on to GameCommonTextSystem; taps beside it are
// swallowed by a full-screen mask.
#include <string>

#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace avg {

// Page data of the dialog: the question, with its line breaks.
struct UICommonViewModel {
  std::string Content;
};

class UICommon : public BaseUIForm {
 public:
  // Shown at once, without the loading mask's fade.
  bool isOpenMask() const override { return false; }
  void Collect() override;
  void Display() override;
  void Redisplay() override;

  // What yes (true) and no (false) do: the dialog closes first, then the
  // pending answer is delivered, so a handler may ask again. The back key on
  // the dialog answers no this way.
  static void Answer(bool result);

  engine::Ref<engine::Text> TextContent;
  engine::Ref<engine::Button> BtnSure;
  engine::Ref<engine::Button> BtnCancel;
  engine::Ref<engine::Button> BtnMask;

 private:
  void ShowContent();
};

}  // namespace avg
