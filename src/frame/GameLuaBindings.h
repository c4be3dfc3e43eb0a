#pragma once
// What the game's scripts can reach besides the Lua host itself: the story
// command interface (Helper) and a read-only view of the data folders
// (KResourceModule). Added to every Lua host by the wiring.
//
// The resource view is deliberately small: existence checks and reads of
// relative paths inside the data folders, and the collection of unused
// loaders. Scripts get no path setters, no absolute paths, no way outside
// the data folders and no network requests.
namespace engine {
class LuaState;
}

namespace avg {

void BindGameLua(engine::LuaState& lua);

}  // namespace avg
