#pragma once
// A text or byte asset: the entry's bytes as they are (tables, scripts,
// configuration, packed data).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextAsset {
 public:
  TextAsset(std::string name, std::vector<std::uint8_t> bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}

  const std::string& Name() const { return name_; }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }
  // The bytes as UTF-8 text, without a leading byte order mark.
  std::string_view Text() const {
    std::string_view t(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
    if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
    return t;
  }

 private:
  std::string name_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
