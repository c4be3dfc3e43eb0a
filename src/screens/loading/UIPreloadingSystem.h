#pragma once
// The loading indicator on the way into a story: opens the form "uiloading"
// hidden, shows and hides it around bundle loads, and closes it when the
// story ends. StartShowUI / EndShowUI bracket the preparation of a command's
// assets; Update shows the indicator once a preparation has lasted more than
// kShowDelay. Nothing steps Update each frame, so that delayed indicator
// stays off until some per-frame owner calls it.
namespace avg {

class UIPreloadingSystem {
 public:
  // A preparation shorter than this shows no indicator.
  static constexpr float kShowDelay = 0.1f;

  // Loads "uiloading" and leaves it hidden.
  void OpenUI();
  // Hands "uiloading" a fresh UILoadingModel with isShow true / false.
  void ShowUI();
  void HideUI();
  // Closes "uiloading" (it stays loaded and cached).
  void CloseUI();

  // A preparation starts: timing from 0.
  void StartShowUI();
  // The preparation has ended; hides the indicator if the preparation was
  // long enough to have shown it.
  void EndShowUI();
  // Adds the frame time while a preparation is timed; past kShowDelay shows
  // the indicator, again on every later frame of the same preparation.
  void Update(float deltaTime);

  bool isStart = false;
  float tempTime = 0;

 private:
  void Send(bool isShow);
};

}  // namespace avg
