#pragma once
// Common texts and the shared confirm dialog.
namespace avg {

class GameCommonTextSystem {
 public:
  // Reads the common-text table (nothing while no table is loaded).
  void Init() {}
};

}  // namespace avg
