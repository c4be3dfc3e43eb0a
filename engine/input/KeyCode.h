#pragma once
// Key codes and their names. Names are the texts story commands and
// configuration use ("Mouse0", "Escape", "A", "Alpha1", "F1", "UpArrow").
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
  Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
};

// Upper bound of the key-code values, for tables indexed by key code.
inline constexpr int kKeyCodeCount = 512;

// The key code a name stands for. Canonical names match exactly; as a
// convenience a bare digit ("1") means the digit key and letters may be
// lower case. Unknown names give nothing.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// The canonical name ("Alpha1", "Mouse0"); "None" for codes without one.
std::string_view KeyCodeName(KeyCode key);

// Mouse button 0..6 as a key code.
inline constexpr KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

}  // namespace engine
