/*
 * Finds, creates and re-parents scene nodes; it keeps no state, and a null parent or child never
 * reaches a dereference.
 */
#include "src/ui/OmbraHelper.h"

#include "engine/core/GameObject.h"

namespace avg {

engine::GameObject* OmbraHelper::FindTheChildNode(engine::GameObject* parent, std::string_view childName) {
  return parent ? parent->Find(childName) : nullptr;
}

engine::GameObject* OmbraHelper::FindAndCreateTheChildNode(engine::GameObject* parent, std::string_view childName) {
  // A second call with the same name returns the node made by the first, its placement untouched;
  // only a new node is reset.
  if (!parent) return nullptr;
  if (engine::GameObject* found = parent->Find(childName)) return found;
  engine::GameObject* child = engine::GameObject::Create(childName, parent);
  child->SetLocalPosition({0, 0, 0});
  child->SetLocalScale({1, 1, 1});
  return child;
}

}  // namespace avg

namespace avg {

void OmbraHelper::AddChildNodeToParentNode(engine::GameObject* parent, engine::GameObject* child) {
  if (!child) return;
  // Parent first, reset after: the zeros are then measured from the new parent.
  if (parent) child->SetParent(parent, false);
  child->SetLocalPosition({0, 0, 0});
  child->SetLocalScale({1, 1, 1});
  child->SetLocalEuler({0, 0, 0});
}

}  // namespace avg
