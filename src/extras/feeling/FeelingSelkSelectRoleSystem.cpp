/*
 * Links SelectRoleSystem to the affection screen: OpenUIView hands over the role cards with two
 * callbacks, which lead to OnSelectRoleClick and OnUIBack.
 */
#include "src/extras/feeling/FeelingSelkSelectRoleSystem.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/feeling/FeelingSystem.h"
#include "src/extras/selectrole/UISelectRole.h"
#include "src/ui/UIComponent.h"

namespace avg {

void FeelingSelkSelectRoleSystem::OpenUIView(std::vector<SingleSelectRoleData> roles) {
  SelectRoleSystem* select = GameRegistry::Get<SelectRoleSystem>();
  if (!select) {
    Log::Error("[FeelingSelkSelectRoleSystem] No role selection to open the affection screen with");
    return;
  }
  // Neither callback captures this. Each looks the system up in GameRegistry when it fires, so it
  // holds no pointer that could go stale and does nothing if no system is registered by then.
  select->ShowUI([](std::uint32_t roleid) {
    if (auto* self = GameRegistry::Get<FeelingSelkSelectRoleSystem>()) self->OnSelectRoleClick(roleid);
  }, [] {
    if (auto* self = GameRegistry::Get<FeelingSelkSelectRoleSystem>()) self->OnUIBack();
  }, std::move(roles));
}

void FeelingSelkSelectRoleSystem::OnSelectRoleClick(std::uint32_t roleid) {
  if (FeelingSystem* feeling = GameRegistry::Get<FeelingSystem>()) feeling->Screen().OpenFeelingUIByRoleID(roleid);
}

void FeelingSelkSelectRoleSystem::OnUIBack() {
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UISelectRole>();
}

}  // namespace avg
