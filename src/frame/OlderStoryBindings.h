#pragma once
// What the older driver's story scripts call directly: the command queue
// (ActionManager), the stage's calls and choice panels (AVGStage) and the
// play modes and preferences (Setting). Only these operations are bound;
// nothing reaches paths, files or the network.
namespace engine {
class LuaState;
}

namespace avg {

void BindOlderStoryLua(engine::LuaState& lua);

}  // namespace avg
