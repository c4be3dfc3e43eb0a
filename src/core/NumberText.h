#pragma once
// Reading a number that is the whole of a text: nothing may stand before or
// after it, an empty text is no number and neither is a value outside the
// type's range. What else a text may carry around the digits is its syntax;
// each reader (tables, scripts, saves, settings, configuration) keeps the one
// its data has always been written in.
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace avg {

struct NumberSyntax {
  // Blanks around the number.
  enum class Blanks {
    Refused,
    SpacesAndTabs,  // ' ' and '\t' are dropped at both ends
    AnyWhitespace,  // ' ', '\t', '\r', '\n', '\v' and '\f' are dropped at both ends
  };
  // A '+' before the number.
  enum class Plus {
    Refused,  // only '-' may lead
    Sign,     // a sign as '-' is: "+7" is 7, "+-7" is no number
    Skipped,  // one '+' is dropped before the number is read, so "+-7" reads as -7
  };
  Blanks blanks = Blanks::Refused;
  Plus plus = Plus::Refused;
  // Floating point only: "inf" and "nan" are no number either.
  bool finiteOnly = false;
};

// The number the whole text is, in the given syntax; empty when it is none.
// Unsigned types refuse a '-'.
template <typename T>
std::optional<T> ParseNumber(std::string_view text, NumberSyntax syntax = {}) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "ParseNumber reads integers and floating point");
  if (syntax.blanks != NumberSyntax::Blanks::Refused) {
    const std::string_view blanks = syntax.blanks == NumberSyntax::Blanks::SpacesAndTabs ? " \t" : " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
  }
  const bool plusLeads = !text.empty() && text.front() == '+';
  if (plusLeads && syntax.plus == NumberSyntax::Plus::Skipped) text.remove_prefix(1);
  if (plusLeads && syntax.plus == NumberSyntax::Plus::Sign && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || at != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (syntax.finiteOnly && !std::isfinite(value)) return std::nullopt;
  return value;
}

// The same into `out`, which keeps its value when the text is no number;
// true when it was one.
template <typename T>
bool ParseNumberInto(std::string_view text, T& out, NumberSyntax syntax = {}) {
  const std::optional<T> value = ParseNumber<T>(text, syntax);
  if (value) out = *value;
  return value.has_value();
}

}  // namespace avg
