#pragma once
// The quick menu: times a press on the story's windows (a press that lasts
// kLongPress seconds calls its handler once, while still held), opens the
// small menu at the left or right anchor, and hides the story's windows
// for its hide button.
//
// Created in the system manager's second phase; reached as
// GameRegistry::Get<GameQuickMenuSystem>(). Main thread only.
#include <functional>

namespace avg {

class GameQuickMenuSystem {
 public:
  // A press held this long opens the quick menu; a shorter one is a tap.
  static constexpr float kLongPress = 0.5f;
  // Frame times summed in single precision fall a hair short of a whole
  // number of frames (fifty 0.01 s steps add up to 0.4999998 s), so the
  // comparison forgives this much.
  static constexpr float kPressSlack = 1e-4f;
  // Whether `pressTime` counts as a long press.
  static bool IsLongPress(float pressTime) { return pressTime + kPressSlack >= kLongPress; }

  using PressHandler = std::function<void(float posx)>;
  using Handler = std::function<void()>;

  // Starts timing a press at screen x `posx`; a new press replaces the
  // handlers of the previous one.
  void StartTime(float posx, PressHandler pressComplete, Handler hideHandle);
  // The release: the caller reads PressTime() first (a long press is no tap).
  void StopTime();
  // The system manager's per-frame tick with the scaled frame time.
  void Update(float deltaTime);

  // Shows the quick menu with its buttons on the left or the right anchor.
  void OpenUIQuickMenu(bool isleft);
  // Closes it (the buttons and a tap beside them).
  void CloseQuickMenuForm();
  // The hide button: the talk window and the choice form, where shown, hide
  // (their objects are set aside) and the click mask's state becomes HideUI,
  // so the next tap anywhere only brings them back.
  void OnHideEvent();

  // The fold operations nothing calls. ShowUIQuickMenu is the only reader of
  // the player's quick-menu switch, and since nothing calls it the switch
  // changes nothing: a long press opens the quick menu whatever it says.
  void ShowUIQuickMenu();
  void HideUIQuickMenu();
  void CloseUIQuickMenu();
  void ChangeFoldState();

  float PressTime() const { return PressTime_; }
  bool IsPress() const { return isPress; }
  float PressPosX() const { return pressPosX; }
  bool IsUnfold() const { return isUnfold; }

 private:
  void ShowForm(bool isleft, int viewType);

  bool isUnfold = false;
  float PressTime_ = 0;
  bool isPress = false;
  float pressPosX = 0;
  PressHandler pressComplete;
  Handler hideHandle;  // kept with the press; nothing calls it
  bool lastLeft = false;
};

}  // namespace avg
