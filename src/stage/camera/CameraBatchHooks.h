#pragma once
// What the stage's cameras do at the batch system's two moments: when a
// batch is formed every camera bank is emptied (a script fills and counts a
// bank within one batch), and when a batch holding a background command
// starts, the background camera's current background becomes the previous
// one (once, however many such members there are).
namespace avg {

class BatchSystem;

void InstallCameraBatchHooks(BatchSystem& batches);

}  // namespace avg
