#pragma once
// Opens the in-game menu from the story's menu buttons (the talk window's
// and the choice form's), unless menus are restricted.
//
// Created with the system manager; reached as GameRegistry::Get<GameUIMenuSystem>().
namespace avg {

class GameUIMenuSystem {
 public:
  // Shows the menu without page data; nothing while menus are restricted.
  // Whether it was asked for.
  bool OpenUIMenu();
};

}  // namespace avg
