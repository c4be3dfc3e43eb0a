#pragma once

namespace avg {

// The processes of the top-level flow. Launch and PreLoading name processes
// that are never registered.
enum class ENUM_PROCESSTYPE : int {
  None = 0,
  Logo = 1,
  PreLoad = 2,
  Launch = 3,
  PreLoading = 4,
  PlayOPMovie = 5,
  SDKLogin = 6,
  TransferReturn = 7,
  HomeWorld = 8,
  Transfer = 9,
  DramaWorld = 10,
};

}  // namespace avg
