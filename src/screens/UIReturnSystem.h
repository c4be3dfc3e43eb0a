#pragma once
// The phone's back key: acts on the form opened most recently.
namespace avg {

class UIReturnSystem {
 public:
  // One press of the back key.
  void Return();

  bool IsClick = true;
};

}  // namespace avg
