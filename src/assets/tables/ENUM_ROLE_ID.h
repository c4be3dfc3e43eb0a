#pragma once
// Character ids: route characters 1 to 12, further characters 13 to 28,
// crowd roles 90 to 98 and the heroine 99. Table rows carry any value.
#include <cstdint>

namespace avg {

enum class ENUM_ROLE_ID : std::int32_t {};

}  // namespace avg
