#pragma once
// What the older driver and its preferences reach on the stage: the mode
// marks among the script-made objects, one click when the older text box is
// not typing, the end of the frame animators at a scene jump. The run's end
// puts the older driver's process-wide state back (ResetOlderDriver).
namespace avg {

void InstallOlderDriverHooks();
void ResetOlderDriver();

}  // namespace avg
