#pragma once
// Command argument texts: «key:value» tokens separated by blanks, cut from
// the end of the text so that a value may hold blanks while a key may not
// ("name:A content:Hello world texttype:1"). Only the ASCII colon separates.
// Also the colour and vector helpers the commands read their arguments with.
#include <concepts>
#include <map>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/lua/LuaRef.h"
#include "src/core/KTool.h"

namespace avg {

class AVGUtils {
 public:
  using StringDict = std::map<std::string, std::string>;
  using NumberDict = std::map<std::string, float>;

  // The tokens as key and value. A key given twice keeps its leftmost value;
  // a token that does not split into exactly two parts at its colons is
  // logged ("脚本参数错误: " and the token) and skipped. Parts are not
  // trimmed: "a: 1" gives " 1". Empty text: an empty dictionary.
  static StringDict str2dict(std::string_view text);
  // The same walk into the given dictionaries (either may be null): a value
  // that reads as a float goes to `fd` when given, any other to `sd` when
  // given; existing entries are overwritten, nothing is cleared.
  static void str2dict(std::string_view text, StringDict* sd, NumberDict* fd);

  // "key:value " for each entry in the dictionary's own order (a vector of
  // pairs keeps the order it was built in); numbers in their shortest form
  // that reads back to the same float ("1", "0.5"). Empty: "".
  template <typename Dict>
    requires std::convertible_to<std::tuple_element_t<1, std::ranges::range_value_t<Dict>>, std::string_view>
  static std::string dict2str(const Dict& dict) {
    return KTool::DictToSplitStr(dict, ' ', ':');
  }
  template <typename Dict>
    requires std::floating_point<std::tuple_element_t<1, std::ranges::range_value_t<Dict>>>
  static std::string dict2str(const Dict& dict) {
    std::vector<std::pair<std::string_view, std::string>> texts;
    for (const auto& [key, value] : dict) texts.emplace_back(key, NumberText(static_cast<float>(value)));
    return KTool::DictToSplitStr(texts, ' ', ':');
  }

  // sd[key] = the value as text, for every string key of the Lua table
  // (other keys are passed over).
  static void lua2dict(const engine::LuaTable& table, StringDict& sd);

  // "#RRGGBB" or "#RRGGBBAA", hexadecimal in either case; without the alpha
  // pair the alpha is `alpha`. Any other text throws std::invalid_argument
  // "color format error:" and the text. Callers that run while a story
  // queues (where nothing may throw) use tryHex2color.
  static engine::Color hex2color(std::string_view hex, float alpha);
  // The same without throwing: empty for a malformed text.
  static std::optional<engine::Color> tryHex2color(std::string_view hex, float alpha);
  // "#rrggbbaa": each channel x 255, rounded half to even, kept within 0..255.
  static std::string color2hex(const engine::Color& c);

  // Starts from the defaults; the i-th blank-separated name of `fields`
  // (empty names keep their place) replaces the i-th default when the
  // dictionary holds it. Further names are ignored.
  static engine::Vec2 getVec2FromDict(const NumberDict& dict, std::string_view fields, float d1, float d2);
  static engine::Vec3 getVec3FromDict(const NumberDict& dict, std::string_view fields, float d1, float d2, float d3);

  // A float's shortest text that reads back to the same value.
  static std::string NumberText(float value);
  // A float with blanks allowed around it; empty when the text is not one.
  static std::optional<float> ParseFloat(std::string_view text);
  // A whole number with blanks allowed around it; empty when the text is not
  // one or does not fit (a command's argument never throws while it queues).
  static std::optional<int> ParseInt(std::string_view text);
  // The whole number under `key`; empty when the key is missing or not a number.
  static std::optional<int> IntValue(const StringDict& dict, std::string_view key);
};

}  // namespace avg
