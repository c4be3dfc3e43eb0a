#pragma once
// One emotion of the emotion table: the role-state row it shows and the
// suffix that, after the row's face prefix, names the face sheet.
#include <cstdint>
#include <string>

namespace avg {

struct EmotionData {
  std::uint32_t StateID = 0;
  std::string EmotionFileName;
};

}  // namespace avg
