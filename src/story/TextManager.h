#pragma once
// The current text type (talk window or novel page).
namespace avg {

class TextManager {
 public:
};

}  // namespace avg
