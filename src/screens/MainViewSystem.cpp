/*
 * Both title operations have empty bodies, so calling them changes nothing.
 */
#include "src/screens/MainViewSystem.h"

namespace avg {

void MainViewSystem::ShowUIMain() {}
void MainViewSystem::ReturnUIMain() {}

}  // namespace avg
