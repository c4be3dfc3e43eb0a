#pragma once
// Resource types of the bundle facade; each names its bundle folder.
namespace avg {

enum class ENUM_RESTYPE { atlas = 0, bytefile = 1, image = 2, effect = 3, scene = 4, role = 5, ui = 6, font = 7 };

}  // namespace avg
