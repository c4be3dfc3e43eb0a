/*
 * Rebuilds the outlet list from the template's fields, dropping earlier entries, and after a clone
 * replaces each outlet's object with what the clone map gives for it.
 */
#include "src/ui/windows/UILuaOutlet.h"

#include "engine/core/GameObject.h"

namespace avg {

void UILuaOutlet::LoadFields(const engine::TemplateFields& fields) {
  OutletInfos.clear();
  for (const engine::TemplateFields& info : fields.SubList("OutletInfos"))
    OutletInfos.push_back({info.String("Name"), info.String("ComponentType"),
                           engine::Ref<engine::GameObject>(info.Object("Object"))});
}

void UILuaOutlet::OnCloned(const engine::CloneMap& map) {
  for (OutletInfo& info : OutletInfos) info.Object = map.Map(info.Object);
}

}  // namespace avg
