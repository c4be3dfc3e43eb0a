/*
 * Wraps scene objects as effect items, so that an effect can list its controls by name and a
 * missing one is left out instead of stored empty.
 */
#include "src/stage/effects/TweenItems.h"

#include <string>

#include "engine/core/GameObject.h"

namespace avg {

TweenItem ItemOf(engine::GameObject* obj) {
  TweenItem item;
  item.transf = engine::Ref<engine::GameObject>(obj);
  // Both references then point to the same object; an empty rctransf tells that there is no
  // rectangle.
  if (obj && obj->HasRect()) item.rctransf = engine::Ref<engine::GameObject>(obj);
  return item;
}

engine::GameObject* AddChildItem(TweenItems& items, engine::GameObject* root, std::string_view child,
                                 std::string_view key) {
  engine::GameObject* obj = root ? root->FindChild(child) : nullptr;
  if (obj) items.insert_or_assign(std::string(key), ItemOf(obj));
  return obj;
}

}  // namespace avg
