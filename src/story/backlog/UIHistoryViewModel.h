#pragma once
// The page data of the back-log form: how many entries it lists and which
// of its two buttons (jump, voice) show at first.
#include <cstdint>

namespace avg {

struct UIHistoryViewModel {
  std::int32_t MaxCount = 0;
  bool isJump = false;
  bool isPlayVoice = false;
};

}  // namespace avg
