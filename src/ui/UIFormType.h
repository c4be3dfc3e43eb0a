#pragma once
#include <string_view>

namespace avg {

// The layer of a form. The names are the names of the layer objects under the
// front canvas; Count is the length of the layer array.
enum class UIFormType { Cache = -1, Effect = 0, Normal = 1, QuickMenu = 2, Menu = 3, Fixed = 4, PopUp = 5, Mask = 6, Count = 7 };

// How a form is shown and closed.
enum class UIFormShowMode { Normal = 0, ReverseChange = 1, HideOther = 2 };

// Stored with a form's attributes; nothing acts on it.
enum class UIFormLucenyType { Lucency = 0, Translucence = 1, ImPenetrable = 2, Pentrate = 3 };

std::string_view UIFormTypeName(UIFormType type);

}  // namespace avg
