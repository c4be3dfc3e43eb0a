#pragma once
// Placed on window templates: the objects a window's script gets by name.
// Each outlet names an object of the template and the class of the
// component on it that the script wants ("GameObject" or "RectTransform":
// the object itself).
#include <string>
#include <vector>

#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace avg {

struct OutletInfo {
  std::string Name;
  std::string ComponentType;
  engine::Ref<engine::GameObject> Object;
};

class UILuaOutlet : public engine::Component, public engine::TemplateLoadable {
 public:
  // Template field "OutletInfos": [{"Name", "ComponentType", "Object": {"ref": id}}].
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;

  std::vector<OutletInfo> OutletInfos;
};

}  // namespace avg
