#pragma once
// The in-game menu's return to the title. Despite its name CloseUIMenu asks
// whether to return to the title (the menu's "Title" button, and the back
// key over the talk window); yes tears the story down and starts the title,
// no leaves everything as it was.
//
// Created with the system manager; reached as GameRegistry::Get<MenuSystem>().
#include <any>

namespace avg {

class MenuSystem {
 public:
  // Shows the return-to-title question (common text GameReturnMainConfirm).
  void CloseUIMenu();
  // The answer: yes returns to the title, anything else does nothing.
  void OnReturnClickCallback(bool result, const std::any& data);
  void OnReturnClickConfirmSuccess();
};

}  // namespace avg
