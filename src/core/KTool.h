#pragma once
// Static helpers of the framework: type lookup by name, child destruction,
// a folder write test and splitting texts into lists and maps and back.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Format.h"
#include "src/core/NumberText.h"
#include "src/core/Type.h"

namespace engine { class GameObject; }

namespace avg {

class KTool {
 public:
  // The type of that full name, or null when no code has it.
  static const Type* FindType(std::string_view qualifiedTypeName) { return Type::Find(qualifiedTypeName); }
  // Destroys every child of `parent`, detaching each first.
  static void DestroyChildObjects(engine::GameObject* parent);
  // Writes "1" to a randomly named file in the folder and deletes it.
  static bool HasWriteAccessToFolder(const std::string& folderPath);
  // The MD5 digest of the text as UTF-16 little-endian, bytes 4 to 11 as 16
  // upper-case hexadecimal digits (a short key for file lists).
  static std::string MD5_16bit(std::string_view str);

  // A piece of text as T (integers, floating point, text); throws when it is
  // not one.
  template <typename T>
  static T Convert(std::string_view piece);
  // Splits at every separator ("|" when none is given); pieces are trimmed,
  // empty ones skipped, the rest converted.
  template <typename T>
  static std::vector<T> Split(std::string_view str, std::string_view args = {});
  // "k1:v1|k2:v2" into a map; a later pair with the same key wins.
  template <typename T1, typename T2>
  static std::map<T1, T2> SplitToDict(std::string_view str, char delimeter1, char delimeter2);
  // Every entry as key, delimeter2, value, delimeter1 (the last one too).
  template <typename Map>
  static std::string DictToSplitStr(const Map& map, char delimeter1, char delimeter2);

  static std::string_view Trim(std::string_view text);
  static std::vector<std::string_view> SplitAny(std::string_view text, std::string_view separators);
};

template <typename T>
T KTool::Convert(std::string_view piece) {
  if constexpr (std::is_same_v<T, std::string>) {
    return std::string(piece);
  } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    std::optional<T> value = ParseNumber<T>(piece, {.plus = NumberSyntax::Plus::Skipped});
    if (!value) throw std::invalid_argument("Not a number: " + std::string(piece));
    return *value;
  } else {
    static_assert(std::is_same_v<T, std::string>, "KTool converts numbers and text");
  }
}

template <typename T>
std::vector<T> KTool::Split(std::string_view str, std::string_view args) {
  std::vector<T> out;
  if (str.empty()) return out;
  for (std::string_view piece : SplitAny(str, args.empty() ? std::string_view("|") : args)) {
    piece = Trim(piece);
    if (!piece.empty()) out.push_back(Convert<T>(piece));
  }
  return out;
}

template <typename T1, typename T2>
std::map<T1, T2> KTool::SplitToDict(std::string_view str, char delimeter1, char delimeter2) {
  std::map<T1, T2> out;
  if (str.empty()) return out;
  for (std::string_view piece : SplitAny(str, std::string_view(&delimeter1, 1))) {
    piece = Trim(piece);
    if (piece.empty()) continue;
    std::size_t at = piece.find(delimeter2);
    if (at == std::string_view::npos)
      throw std::invalid_argument("Missing key-value delimiter in: " + std::string(piece));
    out.insert_or_assign(Convert<T1>(piece.substr(0, at)), Convert<T2>(piece.substr(at + 1)));
  }
  return out;
}

template <typename Map>
std::string KTool::DictToSplitStr(const Map& map, char delimeter1, char delimeter2) {
  std::string out;
  for (const auto& [key, value] : map)
    out += engine::Format("{0}{1}{2}{3}", key, std::string(1, delimeter2), value, std::string(1, delimeter1));
  return out;
}

}  // namespace avg
