#pragma once
// Page data of the start-up loading forms: the progress slider's range and
// position, a fresh record for every progress report.
namespace avg {

struct UIPreloadViewModel {
  int minSlideValue = 0;
  int maxSlideValue = 0;
  float curSlideValue = 0;
};

}  // namespace avg
