#pragma once
// The settings screen's logic and values.
namespace avg {

class GameSettingSystem {
 public:
};

}  // namespace avg
