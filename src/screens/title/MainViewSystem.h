#pragma once
// Opens the title form; the back key on the title asks to quit.
#include <any>

namespace avg {

class MainViewSystem {
 public:
  // Shows the title form with the chapter-screen lock state.
  void ShowUIMain();
  // The same, for a caller that shows the title when an event has completed.
  void ShowUIMainByEventComplete();
  // The back key on the title: asks whether to quit.
  void ReturnUIMain();
  // The quit question's answer: yes quits the application, no leaves the
  // title as it is.
  void OnReturnClickCallback(bool result, const std::any& data);
  // Quits without asking.
  void OnReturnClickConfirmSuccess();
};

}  // namespace avg
