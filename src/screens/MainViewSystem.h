#pragma once
// Opens the title form; the back key on the title asks to quit.
namespace avg {

class MainViewSystem {
 public:
  // Shows the title form with the chapter-screen lock state.
  void ShowUIMain();
  // The back key on the title: asks whether to quit.
  void ReturnUIMain();
};

}  // namespace avg
