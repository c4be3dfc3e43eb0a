/*
 * Carries one described shake from the shake system to the moment its command runs: the
 * constructor takes the settings over, and Do starts the shake with them, or only reports the end
 * when skipping or when no shake system is registered.
 */
#include "src/stage/camera/ShakeTween.h"

#include "src/core/GameRegistry.h"
#include "src/story/runner/AVGSpeedModeSystem.h"

namespace avg {

ShakeTween::ShakeTween(std::string_view text) {
  args = std::string(text);
  if (ShakeSystem* shakes = GameRegistry::Get<ShakeSystem>()) {
    ShakeTweenArgs setup = shakes->Setup();
    _ShakeArgsList = std::move(setup.ShakeArgsList);
    _ShakeTransfType = setup.ShakeTransfType;
    _CameraType = setup.CameraType;
    _CharaGroupName = std::move(setup.CharaGroupName);
  }
}

void ShakeTween::Do() {
  // Complete is set before the shake has moved anything; the end itself is told separately, by
  // ReportEnd or the ticket.
  state = ActionState::Complete;
  const AVGSpeedModeSystem* modes = CurrentSpeedModeSystem();
  ShakeSystem* shakes = GameRegistry::Get<ShakeSystem>();
  if ((modes && modes->IsSkipping()) || !shakes) {
    ReportEnd();
    return;
  }
  // The report goes by ticket: the shake may outlive this command.
  shakes->StartShake(std::move(_ShakeArgsList), _ShakeTransfType, _CameraType, _CharaGroupName,
                     [ticket = EndTicket()] { ticket.Report(); });
}

}  // namespace avg
