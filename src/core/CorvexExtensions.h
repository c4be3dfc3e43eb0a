#pragma once
// Small conversions of the framework.
#include <string_view>

namespace engine { class GameObject; }

namespace avg {

class CorvexExtensions {
 public:
  // z of the object's world position.
  static float GetPositionZ(const engine::GameObject& t);
  // 0 for an empty text, else the text as an integer (throws when it is not one).
  static int ToInt32(std::string_view val);
};

}  // namespace avg
