#pragma once
// The quick menu's page data: which anchor the buttons stand at, and a view
// type the form does not read.
namespace avg {

enum class ENUM_QUICKMENU_VIEWTYPE { fold = 0, refreshvalue = 1, unfold = 2, hide = 3 };

struct UIQuickMenuModel {
  // The buttons stand at the left anchor (the press was on the left half).
  bool isLeft = false;
  int ViewType = static_cast<int>(ENUM_QUICKMENU_VIEWTYPE::fold);
};

}  // namespace avg
