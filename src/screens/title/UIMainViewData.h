#pragma once
// Page data of the title form.
namespace avg {

struct UIMainViewData {
  // True when the chapter screen is unlocked.
  bool MarchingLockState = false;
  // The title view system always sends 1; the form ignores other values.
  int ViewState = 1;
};

}  // namespace avg
