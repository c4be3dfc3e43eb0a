#pragma once
// A second component a character template may carry: the three pictures of
// a character by name. The character object's work is RoleAnim's; this one
// only holds references (a template may fill them) and does nothing.
#include "engine/canvas/RawImage.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace avg {

class Role : public engine::Component {
 public:
  void OnCloned(const engine::CloneMap& map) override {
    body = map.Map(body);
    eye = map.Map(eye);
    mouth = map.Map(mouth);
  }

  engine::Ref<engine::RawImage> body;
  engine::Ref<engine::RawImage> eye;
  engine::Ref<engine::RawImage> mouth;
};

}  // namespace avg
