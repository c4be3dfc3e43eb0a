#pragma once
// Page data of the loading indicator: whether its mark is visible.
namespace avg {

struct UILoadingModel {
  bool isShow = false;
};

}  // namespace avg
