#pragma once
// Connects the story engine to the layers above it when the registry
// collects the story module: the Lua host that runs the story scripts, the
// command classes the scripts create by name (the story engine's and the
// stage's), the stage's side of the script command interface, and the
// game's Lua bindings for every Lua host.
namespace avg {

class AVGModule;

void WireStoryEngine(AVGModule& module);

}  // namespace avg
