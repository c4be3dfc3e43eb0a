#pragma once
// The item picture of the back canvas ("itemMgr"). For now it keeps only
// whether an item is shown, which the script's removal calls read.
namespace avg {

class ItemManager {
 public:
  bool ItemShow = false;
};

}  // namespace avg
