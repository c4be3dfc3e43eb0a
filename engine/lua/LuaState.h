#pragma once
// A Lua 5.4 state: standard libraries, scripts loaded through the game's
// resolver, protected calls by name, and the C++ binding. The state lives
// exactly as long as this object (the game keeps one per main scene, in
// its Lua host); only the per-class binding records (ClassOf in LuaStack.h)
// are shared by every state, each of which keeps its own metatables.
//
// Every call into Lua is protected: a Lua error is logged with its traceback
// and the call yields an empty result; the state stays usable. Every call
// also runs under an instruction budget, so a script caught in an endless
// loop is stopped with a Lua error instead of hanging the program.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/LuaClass.h"
#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaStack.h"
#include "engine/lua/LuaValue.h"

struct lua_Debug;

namespace engine {

namespace lua_detail {
void CountInstructions(lua_State* L, lua_Debug* ar);
}  // namespace lua_detail

// Where a Lua error was raised: the chunk of the innermost Lua function
// running then ("AVG/Story/a.lua.bytes", as messages write it) and its line;
// an empty source and line 0 when no Lua function ran.
struct LuaErrorPlace {
  std::string source;
  int line = 0;
};

class LuaState {
 public:
  // Module path ("AVG/Story/a", "UI/Login/Login") -> script text, or nothing.
  using Resolver = std::function<std::optional<std::string>(std::string_view path)>;

  LuaState();
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  lua_State* Raw() const { return L_; }
  // The LuaState a raw state (or one of its threads) belongs to.
  static LuaState* From(lua_State* L);

  // ---- scripts

  // require() and RunModule load through this; with none set nothing loads.
  void SetResolver(Resolver resolver);
  // Runs UTF-8 text (a leading byte-order mark is skipped) as a chunk named
  // `chunkName`; returns every value it returns.
  std::optional<std::vector<LuaValue>> Run(std::string_view code, std::string_view chunkName);
  // Loads a module through the resolver and runs it afresh (no caching,
  // unlike require); returns every value it returns.
  std::optional<std::vector<LuaValue>> RunModule(std::string_view moduleName);
  // require(name): the module's value, loaded once.
  std::optional<LuaValue> Require(std::string_view moduleName) { return Call<LuaValue>("require", moduleName); }
  // The path a module name resolves as: dots become slashes and a trailing
  // ".lua" goes ("UI.Login" -> "UI/Login", "AVG/Story/a.lua" -> "AVG/Story/a").
  static std::string ModulePath(std::string_view moduleName);

  // ---- calls and values by dotted path from the globals ("f", "branch.f", "a.b.f")

  template <typename R = void, typename... Args>
  LuaResult<R> Call(std::string_view path, Args&&... args) {
    return lua_detail::CallPath<R>(L_, nullptr, path, std::forward<Args>(args)...);
  }
  template <typename... Args>
  std::optional<std::vector<LuaValue>> CallAll(std::string_view path, Args&&... args) {
    return lua_detail::CallPathAll(L_, nullptr, path, std::forward<Args>(args)...);
  }
  // With an argument list decided at run time; every result.
  std::optional<std::vector<LuaValue>> CallArgs(std::string_view path, const std::vector<LuaValue>& args) {
    return lua_detail::CallPathArgs(L_, nullptr, path, args);
  }
  // The value, or empty when it is nil (silently) or does not convert (logged).
  template <typename T>
  std::optional<T> Get(std::string_view path) {
    return lua_detail::GetPath<T>(L_, nullptr, path);
  }
  // Sets a value, creating missing tables along the path.
  template <typename T>
  bool Set(std::string_view path, T&& value) {
    return lua_detail::SetPath(L_, nullptr, path, std::forward<T>(value));
  }
  LuaTable Globals() const;

  // The message, with its traceback, of the last Lua error in this state (a
  // failed call or script); empty until one fails. Callers that must say
  // where a script failed (file and line) read it after an empty result.
  const std::string& LastError() const { return lastError_; }
  // Where that error was raised (a syntax error: the line it names).
  const LuaErrorPlace& LastErrorPlace() const { return lastErrorPlace_; }
  LuaTable NewTable() const;

  // ---- the instruction budget

  // One call into Lua from C++ (a script run, a call by path or through a
  // handle, with whatever it calls back into Lua through C++) may run this
  // many Lua instructions. A call that goes past it is stopped with the Lua
  // error "<chunk>:<line>: stopped after N Lua instructions ...", which the
  // script's own pcall cannot hold back: from then on every instruction
  // raises it until the call has returned to C++. A hundred million
  // instructions take a desktop about half a second; a story function
  // queues a whole scene in well under a million.
  static constexpr std::uint64_t kDefaultInstructionBudget = 100'000'000;
  // At least 1 (0 counts as 1); applies from the next call on.
  void SetInstructionBudget(std::uint64_t instructions) { budget_ = instructions ? instructions : 1; }
  std::uint64_t InstructionBudget() const { return budget_; }

  // ---- binding

  // Registers a C++ callable as a Lua function at `path` ("Helper.PlayBGM"),
  // creating missing tables. Functions may also go into a class table.
  template <typename F>
  LuaState& Function(std::string_view path, F f) {
    if (!L_) return *this;
    lua_detail::PushFunction(L_, std::move(f), path);
    PlaceAt(path);
    return *this;
  }
  // Binds class T under `path`; chain its members on the result.
  template <typename T>
  LuaClass<T> Class(std::string_view path) {
    return LuaClass<T>(L_, path);
  }

 private:
  // Pops the value on top into the globals at `path` (raw; tables created).
  void PlaceAt(std::string_view path);
  static int Searcher(lua_State* L);

  lua_State* L_ = nullptr;
  std::shared_ptr<lua_detail::Core> core_;
  Resolver resolver_;
  std::string lastError_;
  LuaErrorPlace lastErrorPlace_;
  LuaErrorPlace pendingPlace_;  // found by the message handler, kept by NoteError
  std::uint64_t budget_ = kDefaultInstructionBudget;
  std::uint64_t executed_ = 0;  // by the running outermost call, counted by the hook
  int callDepth_ = 0;           // protected calls from C++ now running
  bool stopping_ = false;       // the running call went past its budget

  friend class LuaRef;
  friend void lua_detail::NoteError(lua_State* L, std::string_view message);
  friend void lua_detail::NotePlace(lua_State* L, std::string_view source, int line);
  friend void lua_detail::EnterCall(lua_State* L);
  friend void lua_detail::LeaveCall(lua_State* L);
  friend void lua_detail::CountInstructions(lua_State* L, lua_Debug* ar);
};

}  // namespace engine
