/*
 * Puts a role selection in front of the picture gallery. OpenUIView hands the selection screen two
 * callbacks: a chosen role goes on to the gallery's own OpenUIView, and backing out unloads the
 * selection form.
 */
#include "src/extras/appreciate/AppreciateCGSelectRoleSystem.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/appreciate/AppreciateCGMurvSystem.h"
#include "src/extras/selectrole/SelectRoleSystem.h"
#include "src/extras/selectrole/UISelectRole.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {
// The highest index of the role table offered: the first 14 roles.
constexpr int kMaxRoleIndex = 13;
}  // namespace

void AppreciateCGSelectRoleSystem::OpenUIView() {
  SelectRoleSystem* roles = GameRegistry::Get<SelectRoleSystem>();
  if (!roles) {
    Log::Error("[AppreciateCGSelectRoleSystem] No role selection to open the picture gallery with");
    return;
  }
  // Both callbacks capture `this`, so this object must live for as long as the selection may call
  // them.
  roles->ShowUI([this](std::uint32_t roleid) { OnSelectRoleClick(roleid); }, [this] { OnUIBack(); }, kMaxRoleIndex);
}

void AppreciateCGSelectRoleSystem::OnSelectRoleClick(std::uint32_t roleid) {
  if (AppreciateCGMurvSystem* gallery = GameRegistry::Get<AppreciateCGMurvSystem>()) gallery->OpenUIView(roleid);
}

void AppreciateCGSelectRoleSystem::OnUIBack() {
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ForceUnloadUI<UISelectRole>();
}

}  // namespace avg
