/*
 * Translates between key names and key codes in both directions. Letters and digits are computed
 * as offsets from the first code of their block, so the enum must keep A to Z and Alpha0 to Alpha9
 * contiguous; the other keys come from one table that both directions scan. The tables are
 * constant, so no call depends on an earlier one.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

namespace {

struct NamedKey {
  KeyCode key;
  std::string_view name;
};

// Letters and digits are generated; the rest are listed.
constexpr NamedKey kNamed[] = {
    {KeyCode::None, "None"},           {KeyCode::Backspace, "Backspace"},   {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},       {KeyCode::Escape, "Escape"},         {KeyCode::Space, "Space"},
    {KeyCode::Delete, "Delete"},       {KeyCode::UpArrow, "UpArrow"},       {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"}, {KeyCode::LeftArrow, "LeftArrow"}, {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},           {KeyCode::End, "End"},               {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},   {KeyCode::F1, "F1"},                 {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},               {KeyCode::F4, "F4"},                 {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},               {KeyCode::F7, "F7"},                 {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},               {KeyCode::F10, "F10"},               {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},             {KeyCode::RightShift, "RightShift"}, {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightControl, "RightControl"}, {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightAlt, "RightAlt"},   {KeyCode::LeftAlt, "LeftAlt"},       {KeyCode::Mouse0, "Mouse0"},
    {KeyCode::Mouse1, "Mouse1"},       {KeyCode::Mouse2, "Mouse2"},         {KeyCode::Mouse3, "Mouse3"},
    {KeyCode::Mouse4, "Mouse4"},       {KeyCode::Mouse5, "Mouse5"},         {KeyCode::Mouse6, "Mouse6"},
};

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::array<std::string_view, 10> kDigits = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                                      "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};

// The length test comes first because the loop indexes b with a's length. The casts to unsigned
// char matter because std::tolower is undefined for negative values other than EOF, which a plain
// char may hold for non-ASCII text.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  // Both cases of a letter give the same key: 'c' and 'C' become 97 + 2 = 99. '7' becomes 48 + 7 =
  // 55, which is Alpha7. Other single characters fall through and find nothing, since no listed
  // name is that short.
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
  }
  for (size_t i = 0; i < kDigits.size(); ++i)
    if (name == kDigits[i]) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + static_cast<int>(i));
  for (const NamedKey& k : kNamed)
    if (name == k.name) return k.key;
  // Case is ignored only after both exact passes fail, so "escape" and "alpha1" are accepted too.
  // No two names differ only in case, so the looser pass cannot be ambiguous.
  for (size_t i = 0; i < kDigits.size(); ++i)
    if (EqualsIgnoreCase(name, kDigits[i])) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + static_cast<int>(i));
  for (const NamedKey& k : kNamed)
    if (EqualsIgnoreCase(name, k.name)) return k.key;
  return std::nullopt;
}

// The returned view points into constant storage and stays valid. For a letter it is one character
// inside kLetters with no terminator after it, so use its size and do not pass data() as a C
// string.
std::string_view KeyCodeName(KeyCode key) {
  int v = static_cast<int>(key);
  if (v >= static_cast<int>(KeyCode::A) && v <= static_cast<int>(KeyCode::Z))
    return kLetters.substr(static_cast<size_t>(v - static_cast<int>(KeyCode::A)), 1);
  if (v >= static_cast<int>(KeyCode::Alpha0) && v <= static_cast<int>(KeyCode::Alpha9))
    return kDigits[static_cast<size_t>(v - static_cast<int>(KeyCode::Alpha0))];
  for (const NamedKey& k : kNamed)
    if (k.key == key) return k.name;
  // KeyCode::None and unnamed codes share this answer, so an unnamed code such as 300 does not
  // survive a round trip: its name reads back as None.
  return "None";
}

}  // namespace engine
