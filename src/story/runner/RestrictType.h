/*
 * Gives each named restriction a bit of its own, so sets are joined with | and tested with &
 * against None. A scoped enum has no bitwise operators, hence the casts through the unsigned type.
 */
#pragma once
// The player's inputs a story can forbid for a while, as one 32-bit set.
#include <cstdint>

namespace avg {

enum class RestrictType : std::uint32_t {
  None = 0,
  RESTRICT_INPUT_SKIP = 1,
  RESTRICT_INPUT_AUTO = 2,
  RESTRICT_INPUT_MENU = 4,
  RESTRICT_INPUT_BACKLOG = 8,
  RESTRICT_INPUT_WIN = 16,
  RESTRICT_INPUT_QUICK = 32,
  RESTRICT_INPUT_NEXT = 64,
  RESTRICT_MEMORY_BACKLOG = 128,
  RESTRICT_REWIND = 256,
  RESTRICT_SAVELOAD = 512,
  RESTRICT_OPTION = 1024,
  RESTRICT_SPSYS = 2048,
  RESTRICT_INPUT_MANUAL_SKIP = 4096,
};

constexpr RestrictType operator|(RestrictType a, RestrictType b) {
  return static_cast<RestrictType>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RestrictType operator&(RestrictType a, RestrictType b) {
  return static_cast<RestrictType>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
// Flips the unnamed bits too, so use it as a mask: skip and auto together are 3, and 3 &
// ~RESTRICT_INPUT_AUTO leaves 1.
constexpr RestrictType operator~(RestrictType a) { return static_cast<RestrictType>(~static_cast<std::uint32_t>(a)); }

}  // namespace avg
