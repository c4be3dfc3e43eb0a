#pragma once
// A Lua table that is a window onto a C++ map of text keys and integers (the
// game's flag maps). Reads, writes (nil erases) and pairs() in Lua reach the
// map itself, so a script that sets flags.met_rin = 1 changes the C++ map at
// once and the C++ side sees it without any copying back.
//
// The window is live while this object lives. When it goes, the table keeps
// a copy of the map as it was last and the map is no longer touched: a
// script that kept the table can still read it, and a later write is logged
// and stays in the copy instead of reaching a map that may be gone.
//
//   engine::LuaIntMapView view(lua, flags);
//   lua.Call("UpdateSavePermanentDataValue", view.Table());
#include <map>
#include <memory>
#include <string>

#include "engine/lua/LuaRef.h"

namespace engine {

class LuaState;

class LuaIntMapView {
 public:
  using Map = std::map<std::string, int>;

  LuaIntMapView(LuaState& lua, Map& map);
  ~LuaIntMapView();
  LuaIntMapView(const LuaIntMapView&) = delete;
  LuaIntMapView& operator=(const LuaIntMapView&) = delete;

  // The proxy table to hand to Lua (empty when the state is closed).
  const LuaTable& Table() const { return table_; }
  // Ends the live window early (the destructor does it otherwise).
  void Detach();

  // What the proxy holds on to; shared with the Lua side.
  struct Cell {
    Map* live = nullptr;
    Map copy;
    Map& Current() { return live ? *live : copy; }
  };

 private:
  std::shared_ptr<Cell> cell_;
  LuaTable table_;
};

}  // namespace engine
