/*
 * Adds the game's functions to one Lua host: three binders register their own sets, and the
 * resource functions are registered here under dotted names. Those that take a path pass it
 * through CheckRelative before any file access, and a refused path leaves by exception.
 */
#include "src/frame/GameLuaBindings.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/lua/LuaState.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/LuaModule.h"
#include "src/stage/effects/EffectManager.h"
#include "src/frame/OlderStoryBindings.h"
#include "src/story/runner/Helper.h"

namespace avg {

namespace {

// A refused path is a Lua error in the script that asked.
void CheckRelative(std::string_view path) {
  if (!LuaModule::IsRelativeDataPath(path))
    throw std::invalid_argument(engine::Format("'{0}' is no relative path inside the data folders", path));
}

}  // namespace

void BindGameLua(engine::LuaState& lua) {
  Helper::Bind(lua);
  EffectManager::BindLua(lua);
  BindOlderStoryLua(lua);

  lua.Function("KResourceModule.IsResourceExist",
               [](std::string_view path) {
                 CheckRelative(path);
                 return KResourceModule::IsResourceExist(path);
               })
      .Function("KResourceModule.IsStreamingAssetsExists",
                [](std::string_view path) {
                  CheckRelative(path);
                  return KResourceModule::IsStreamingAssetsExists(path);
                })
      // The bytes of a packed file as a Lua string; nil when it is not there.
      .Function("KResourceModule.LoadSyncFromStreamingAssets",
                [](std::string_view path) -> std::optional<std::string> {
                  CheckRelative(path);
                  // A missing file gives nil without a read being tried; a read that fails gives
                  // nil as well, so scripts cannot tell the two apart.
                  if (!KResourceModule::IsStreamingAssetsExists(path)) return std::nullopt;
                  auto bytes = KResourceModule::LoadSyncFromStreamingAssets(path);
                  if (!bytes) return std::nullopt;
                  // Built from the byte range, not a C string, so zero bytes are kept and an empty
                  // result is an empty string, not nil.
                  return std::string(bytes->begin(), bytes->end());
                })
      .Function("KResourceModule.BuildPlatformName", [] { return KResourceModule::BuildPlatformName(); })
      .Function("KResourceModule.Collect", [] { KResourceModule::Collect(); });
}

}  // namespace avg
