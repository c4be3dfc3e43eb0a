#pragma once
// Scene-hierarchy helpers shared by the form managers.
#include <string_view>

namespace engine { class GameObject; }

namespace avg {

class OmbraHelper {
 public:
  // The child by name or path, or null.
  static engine::GameObject* FindTheChildNode(engine::GameObject* parent, std::string_view childName);
  // The child; when missing, a new one at local position 0 and scale 1
  // (sibling order left alone).
  static engine::GameObject* FindAndCreateTheChildNode(engine::GameObject* parent, std::string_view childName);
  // Re-parents the child without keeping its world placement and resets it to
  // the parent's origin: local position 0, scale 1, rotation 0. Without a
  // parent the child stays where it is and is only reset.
  static void AddChildNodeToParentNode(engine::GameObject* parent, engine::GameObject* child);
};

}  // namespace avg
