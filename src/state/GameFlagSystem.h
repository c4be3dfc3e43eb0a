#pragma once
// Save flags (the system manager never builds one).
namespace avg {

class GameFlagSystem {
 public:
};

}  // namespace avg
