#pragma once
// Composite formatting with numbered holes: "{0}", "{1:F3}", "{0:N0}", "{0:D2}",
// "{0,-6}", "{{" and "}}". Game texts keep this form, so one helper serves all.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class FormatArg {
 public:
  using Value = std::variant<std::int64_t, std::uint64_t, double, std::string, bool>;

  template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>)
  FormatArg(T v) : value_(static_cast<std::int64_t>(v)) {}
  template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>)
  FormatArg(T v) : value_(static_cast<std::uint64_t>(v)) {}
  FormatArg(bool v) : value_(v) {}
  FormatArg(float v) : value_(static_cast<double>(v)) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
  FormatArg(std::string_view v) : value_(std::string(v)) {}
  FormatArg(const std::string& v) : value_(v) {}
  FormatArg(std::string&& v) : value_(std::move(v)) {}
  template <typename E>
    requires std::is_enum_v<E>
  FormatArg(E v) : value_(static_cast<std::int64_t>(v)) {}

  // Appends the value as the style after ':' asks ("" for the plain form).
  void AppendTo(std::string& out, std::string_view style) const;

 private:
  Value value_;
};

std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args);
// The same, appended to `out`.
void FormatArgsTo(std::string& out, std::string_view pattern, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view pattern, Args&&... args) {
  return FormatArgs(pattern, std::vector<FormatArg>{FormatArg(std::forward<Args>(args))...});
}

// Plain text of a number the way the formatter writes it with no style.
std::string ToText(double v);

}  // namespace engine
