#pragma once
// What window scripts reach: the window module (UIModule.OpenWindow(name,
// ...) and the rest, as functions of the table UIModule), the Lua window
// controller, Lua behaviours, CxGUITools, the localised strings
// (I18NModule) and DateEx, and the few engine classes a window touches
// (GameObject, Component, Text, Image, Button). Nothing here reads or
// writes files, sets paths or reaches the network.
namespace engine {
class LuaState;
}

namespace avg {

void BindWindowLua(engine::LuaState& lua);

}  // namespace avg
