#pragma once
#include <string_view>

namespace avg {

// The layer of a form.
enum class UIFormType { Cache = -1, Effect = 0, Normal = 1, QuickMenu = 2, Menu = 3, Fixed = 4, PopUp = 5, Mask = 6 };

std::string_view UIFormTypeName(UIFormType type);

}  // namespace avg
