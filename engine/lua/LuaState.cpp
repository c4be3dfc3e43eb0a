#include "engine/lua/LuaState.h"

#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/lua/LuaInternal.h"

namespace engine {

using namespace lua_detail;

namespace {

int Panic(lua_State* L) {
  const char* msg = lua_tostring(L, -1);
  Log::Error(Format("Lua: unprotected error: {0}", msg ? msg : "(no message)"));
  return 0;  // Lua aborts after this
}

int IsNull(lua_State* L) {
  lua_pushboolean(L, lua_isnoneornil(L, 1) || IsDeadObject(L, 1));
  return 1;
}

int IsAlive(lua_State* L) {
  lua_pushboolean(L, !lua_isnoneornil(L, 1) && !IsDeadObject(L, 1));
  return 1;
}

// require(name) with the name normalised first, so that "UI.Login" and
// "UI/Login" are one module, loaded once. Upvalue: the standard require.
int NormalisedRequire(lua_State* L) {
  std::size_t len = 0;
  const char* name = luaL_checklstring(L, 1, &len);
  if (len > 4 && std::memcmp(name + len - 4, ".lua", 4) == 0) name = lua_pushlstring(L, name, len - 4);
  luaL_gsub(L, name, ".", "/");
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, -2);
  lua_call(L, 1, 2);
  return 2;
}

// The hook runs every kHookStride instructions, which costs nothing
// measurable, and once a call is past its budget on every one.
constexpr int kHookStride = 1000;

// "<source>:<line>: ..." -> the line, for a message of a chunk that did not load.
int LineOf(std::string_view message, std::string_view source) {
  if (source.empty() || !message.starts_with(source) || message.size() <= source.size() ||
      message[source.size()] != ':')
    return 0;
  int line = 0;
  for (std::size_t i = source.size() + 1; i < message.size() && message[i] >= '0' && message[i] <= '9'; ++i)
    line = line * 10 + (message[i] - '0');
  return line;
}

std::string ChunkNameOf(std::string_view name) {
  if (!name.empty() && (name[0] == '@' || name[0] == '=')) return std::string(name);
  std::string chunk;
  chunk.reserve(name.size() + 1);
  chunk.push_back('@');
  chunk.append(name);
  return chunk;
}

}  // namespace

LuaState::LuaState() : core_(std::make_shared<Core>()) {
  L_ = luaL_newstate();
  if (!L_) {
    Log::Error("Lua: cannot create a state (out of memory)");
    return;
  }
  core_->L = L_;
  *static_cast<LuaState**>(lua_getextraspace(L_)) = this;
  lua_atpanic(L_, Panic);
  luaL_openlibs(L_);
  // Set on the main thread before any script runs, so every coroutine a
  // script makes starts with it too.
  lua_sethook(L_, CountInstructions, LUA_MASKCOUNT, kHookStride);

  lua_createtable(L_, 0, 1);
  lua_pushcfunction(L_, CallableGc);
  lua_setfield(L_, -2, "__gc");
  lua_rawsetp(L_, LUA_REGISTRYINDEX, &kCallableMetaKey);

  // Modules come from the preload table or the game's resolver, never from
  // the file system or native libraries.
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "searchers");
  lua_pushcfunction(L_, Searcher);
  lua_rawseti(L_, -2, 2);
  for (auto i = static_cast<lua_Integer>(lua_rawlen(L_, -1)); i > 2; --i) {
    lua_pushnil(L_);
    lua_rawseti(L_, -2, i);
  }
  lua_pop(L_, 2);
  lua_getglobal(L_, "require");
  lua_pushcclosure(L_, NormalisedRequire, 1);
  lua_setglobal(L_, "require");

  lua_pushcfunction(L_, IsNull);
  lua_setglobal(L_, "IsNull");
  lua_createtable(L_, 0, 1);
  lua_pushcfunction(L_, IsAlive);
  lua_setfield(L_, -2, "IsAlive");
  lua_setglobal(L_, "engine");
}

LuaState::~LuaState() {
  if (!L_) return;
  // Handles and calls made while closing (by destructors of Lua-owned
  // objects) find the state gone instead of half torn down.
  lua_State* L = L_;
  L_ = nullptr;
  core_->L = nullptr;
  lua_close(L);
}

namespace lua_detail {
void NoteError(lua_State* L, std::string_view message) {
  LuaState* state = LuaState::From(L);
  if (!state) return;
  state->lastError_.assign(message);
  state->lastErrorPlace_ = std::exchange(state->pendingPlace_, LuaErrorPlace{});
}

void NotePlace(lua_State* L, std::string_view source, int line) {
  if (LuaState* state = LuaState::From(L)) state->pendingPlace_ = LuaErrorPlace{std::string(source), line};
}

void EnterCall(lua_State* L) {
  LuaState* state = LuaState::From(L);
  if (!state || state->callDepth_++ > 0) return;
  state->executed_ = 0;
  state->pendingPlace_ = {};
}

void LeaveCall(lua_State* L) {
  LuaState* state = LuaState::From(L);
  if (!state || --state->callDepth_ > 0) return;
  state->callDepth_ = 0;
  state->executed_ = 0;
  if (state->stopping_) {
    state->stopping_ = false;
    lua_sethook(state->L_, CountInstructions, LUA_MASKCOUNT, kHookStride);
  }
}

void CountInstructions(lua_State* L, lua_Debug* ar) {
  LuaState* state = LuaState::From(L);
  // A finalizer run by a collection outside every call is not stopped: no
  // protected call would catch the error.
  if (!state || state->callDepth_ == 0) return;
  const int stride = lua_gethookcount(L);
  if (!state->stopping_) {
    state->executed_ += static_cast<std::uint64_t>(stride);
    if (state->executed_ <= state->budget_) {
      // A coroutine left over from a stopped call counts at the usual pace again.
      if (stride != kHookStride) lua_sethook(L, CountInstructions, LUA_MASKCOUNT, kHookStride);
      return;
    }
    state->stopping_ = true;
  }
  // Every instruction from here raises, so a pcall in the script that
  // catches the error cannot keep the loop around it going.
  if (stride != 1) lua_sethook(L, CountInstructions, LUA_MASKCOUNT, 1);
  lua_getinfo(L, "Sl", ar);
  lua_pushfstring(L, "%s:%d: stopped after %I Lua instructions, the budget of one call (an endless loop?)",
                  ar->short_src, ar->currentline, static_cast<lua_Integer>(state->budget_));
  lua_error(L);
}
}  // namespace lua_detail

LuaState* LuaState::From(lua_State* L) { return L ? *static_cast<LuaState**>(lua_getextraspace(L)) : nullptr; }

void LuaState::SetResolver(Resolver resolver) { resolver_ = std::move(resolver); }

std::string LuaState::ModulePath(std::string_view moduleName) {
  if (moduleName.size() > 4 && moduleName.substr(moduleName.size() - 4) == ".lua")
    moduleName.remove_suffix(4);
  std::string path(moduleName);
  for (char& c : path)
    if (c == '.') c = '/';
  return path;
}

std::optional<std::vector<LuaValue>> LuaState::Run(std::string_view code, std::string_view chunkName) {
  if (!L_ || !lua_checkstack(L_, 4)) {
    Log::Error(Format("Lua: cannot run '{0}': the state is closed", chunkName));
    return std::nullopt;
  }
  lua_pushcfunction(L_, MessageHandler);
  const int base = lua_gettop(L_);
  if (LoadText(L_, code, ChunkNameOf(chunkName).c_str()) != LUA_OK) {
    const char* msg = lua_tostring(L_, -1);
    Log::Error(Format("Lua: cannot load '{0}': {1}", chunkName, msg ? msg : "(no message)"));
    const std::string chunk = ChunkNameOf(chunkName);
    const std::string_view source = std::string_view(chunk).substr(1);
    pendingPlace_ = LuaErrorPlace{std::string(source), msg ? LineOf(msg, source) : 0};
    NoteError(L_, msg ? msg : "(no message)");
    lua_settop(L_, base - 1);
    return std::nullopt;
  }
  const int n = FinishCall(L_, base, 0, -1, chunkName);
  return TakeAllResults(L_, base, n);
}

std::optional<std::vector<LuaValue>> LuaState::RunModule(std::string_view moduleName) {
  const std::string path = ModulePath(moduleName);
  std::optional<std::string> code;
  try {
    if (resolver_) code = resolver_(path);
  } catch (const std::exception& e) {
    Log::Error(Format("Lua: resolver failed for '{0}': {1}", path, e.what()));
    return std::nullopt;
  }
  if (!code) {
    Log::Error(Format("Lua: no script '{0}'", path));
    return std::nullopt;
  }
  return Run(*code, path + ".lua");
}

// package.searchers entry: (name) -> loader, path | message
int LuaState::Searcher(lua_State* L) {
  return Protect(L, [](lua_State* S) -> int {
    LuaState* self = From(S);
    std::size_t len = 0;
    const char* name = lua_tolstring(S, 1, &len);
    if (!name || !self) return 0;
    const std::string path = ModulePath({name, len});
    std::optional<std::string> code;
    if (self->resolver_) code = self->resolver_(path);
    if (!code) {
      lua_pushfstring(S, "no script '%s' from the resolver", path.c_str());
      return 1;
    }
    const std::string chunk = ChunkNameOf(path + ".lua");
    if (LoadText(S, *code, chunk.c_str()) != LUA_OK) {
      lua_pushfstring(S, "error loading module '%s':\n\t%s", name, lua_tostring(S, -1));
      return kRaiseTop;
    }
    lua_pushlstring(S, path.data(), path.size());
    return 2;
  });
}

LuaTable LuaState::Globals() const {
  if (!L_) return {};
  lua_pushglobaltable(L_);
  LuaTable t(LuaRef::FromStack(L_, -1));
  lua_pop(L_, 1);
  return t;
}

LuaTable LuaState::NewTable() const {
  if (!L_) return {};
  lua_newtable(L_);
  LuaTable t(LuaRef::FromStack(L_, -1));
  lua_pop(L_, 1);
  return t;
}

void LuaState::PlaceAt(std::string_view path) { PlaceValue(L_, path); }

}  // namespace engine
