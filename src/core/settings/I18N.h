#pragma once
// A text meant to be shown translated. Setting tables keep the cell text as
// it stands; translation happens where it is shown.
#include <string>
#include <utility>

namespace avg::AppSettings {

class I18N {
 public:
  I18N() = default;
  explicit I18N(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }
  bool operator==(const I18N&) const = default;

 private:
  std::string text_;
};

}  // namespace avg::AppSettings
