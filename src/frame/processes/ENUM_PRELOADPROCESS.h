#pragma once
// The boot scene's steps: the logo pictures, then the preload form.
namespace avg {

enum class ENUM_PRELOADPROCESS : int { Logo = 0, PreLoad = 1 };

}  // namespace avg
