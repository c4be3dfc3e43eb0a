#pragma once
// The save and load screens.
namespace avg {

class SaveLoadSystem {
 public:
  // Builds the chapter map from the save-info table (empty while no table is loaded).
  void InitData() {}
};

}  // namespace avg
