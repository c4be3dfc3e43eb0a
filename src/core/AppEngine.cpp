/*
 * Runs the framework's start-up as a chain of routines and holds the parsed configuration for one
 * engine run. Awake publishes the current engine object and starts StartupRoutine, which waits a
 * frame and then awaits the entry's first step, the modules in turn and the entry's last step,
 * raising a flag at each stage. The static functions answer configuration questions from one
 * cache, which PreloadConfigs fills and EndOfRun empties, so the start check and later lookups
 * read the same values unless a reload is forced.
 */
#include "src/core/AppEngine.h"

#include <malloc.h>

#include <chrono>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "src/core/Debuger.h"
#include "src/core/Log.h"
#include "src/core/NumberText.h"
#include "src/core/Type.h"

namespace avg {
namespace {

// The platform the runtime reports: the data layout and SDK settings follow it.
constexpr std::string_view kPlatformName = "Android";
constexpr std::string_view kEngineVersion = "avgplayer engine 1.0";

// uordblks counts the bytes malloc has handed out from its arenas; blocks it maps directly are
// counted in another field.
std::uint64_t MemoryInUse() { return static_cast<std::uint64_t>(mallinfo2().uordblks); }

}  // namespace

// The cache is a local static, so it is built on the first call whatever the order in which static
// objects of other files are initialised.
std::unique_ptr<EngineConfigs>& AppEngine::EngineConfigsCache() {
  static std::unique_ptr<EngineConfigs> configs;
  return configs;
}

// The configuration is read again by the next run, which applies its design
// size to the screen afresh (the screen's own state ends with each run).
const bool AppEngine::s_configsEndWithTheRun = engine::Runtime::AtEndOfEveryRun(&AppEngine::EndOfRun);

void AppEngine::EndOfRun(engine::Runtime&) { EngineConfigsCache().reset(); }

// A result of 0 can mean missing, malformed or a real zero; the callers here test for more than 0,
// which rejects all three.
int AppEngine::ParseDecimal(const std::optional<std::string>& text) {
  if (!text) return 0;
  return ParseNumber<int>(*text, {.plus = NumberSyntax::Plus::Sign}).value_or(0);
}

const EngineConfigs& AppEngine::PreloadConfigs(bool forceReload) {
  auto& cache = EngineConfigsCache();
  // A forced reload replaces the object, so a reference returned earlier dangles after it, as it
  // does after EndOfRun.
  if (!cache || forceReload) {
    std::optional<std::string> text = engine::Paths::LoadResourceText("AppConfigs");
    // A missing file is parsed as empty text: the cache is then filled all the same, and later
    // lookups do not search for the file again.
    cache = std::make_unique<EngineConfigs>(text ? *text : std::string());
    const int width = ParseDecimal(cache->GetConfig("GameDefineConfig", "ScreenWidth", false));
    const int height = ParseDecimal(cache->GetConfig("GameDefineConfig", "ScreenHeight", false));
    // Both numbers must be usable: a width of 1920 with no height leaves the design size as it
    // was.
    if (width > 0 && height > 0) {
      engine::Screen::SetDesignSize({static_cast<float>(width), static_cast<float>(height)});
    } else {
      Log::Error("Cannot get config, section: GameDefineConfig, key: ScreenWidth / ScreenHeight; the design size stays {0} x {1}",
                 engine::Screen::DesignSize().x, engine::Screen::DesignSize().y);
    }
  }
  return *cache;
}

std::optional<std::string> AppEngine::CheckRequiredConfigs() {
  struct Required {
    std::string_view section, key;
    bool positiveNumber;
  };
  static constexpr Required kRequired[] = {
      {"GameDefineConfig", "ScreenWidth", true},   {"GameDefineConfig", "ScreenHeight", true},
      {"GameDefineConfig", "StartScript", false},  {"GameDefineConfig", "StartFunction", false},
      {"Pylorn.Lua", "LuaPath", false},            {"SelkConfig", "SoundAcf", false},
      {"SelkConfig", "SoundBgm", false},           {"SelkConfig", "SoundEffect", false},
      {"SelkConfig", "SoundLoopse", false},        {"SelkConfig", "SoundVoiceCommon", false},
  };
  // The values are judged first; the file itself is looked at only when something is missing, to
  // choose the message.
  const EngineConfigs& configs = PreloadConfigs(false);
  std::string missing;
  for (const Required& r : kRequired) {
    std::optional<std::string> value = configs.GetConfig(r.section, r.key, false);
    // A text value of only spaces and tabs counts as missing, and so does a size of "0".
    const bool usable = value && (r.positiveNumber ? ParseDecimal(value) > 0
                                                   : value->find_first_not_of(" \t") != std::string::npos);
    if (usable) continue;
    if (!missing.empty()) missing += ", ";
    missing += std::string(r.section) + "." + std::string(r.key);
  }
  if (missing.empty()) return std::nullopt;

  // From the broadest cause to the narrowest: no file, a file that cannot be read, a file without
  // the keys. The later messages use the path found here.
  std::optional<std::string> path = engine::Paths::FindResource("AppConfigs");
  if (!path) {
    return engine::Format("Cannot start: the configuration file {0} is missing; it must give {1}",
                          engine::File::Join(engine::Paths::ResourcesPath(), "AppConfigs.ini"), missing);
  }
  if (!engine::File::ReadText(*path)) {
    return engine::Format("Cannot start: the configuration file {0} cannot be read; it must give {1}", *path, missing);
  }
  return engine::Format("Cannot start: the configuration file {0} lacks {1}", *path, missing);
}

std::optional<std::string> AppEngine::GetConfig(std::string_view section, std::string_view key, bool showLog) {
  // The inner lookup is told not to log, so the message for a missing value comes from the line
  // below and follows showLog.
  std::optional<std::string> value = PreloadConfigs(false).GetConfig(section, key, false);
  if (!value && showLog) Log::Error("Cannot get config, section: {0}, key: {1}", section, key);
  return value;
}

std::optional<std::string> AppEngine::GetConfig(CorvexDefaultConfigs cfg) {
  return GetConfig("Corvex", CorvexDefaultConfigsName(cfg), true);
}

AppEngine* AppEngine::New(engine::GameObject* obj, IAppEntry* entry, std::vector<IModuleInitable*> modules) {
  Debuger::Assert(obj);
  AppEngine* engine = obj->AddComponent<AppEngine>();
  // Awake has already run inside AddComponent, so these fields are set after StartupRoutine was
  // started. Its opening wait of one frame is what lets it see the modules and the entry.
  engine->_isNewByStatic = true;
  engine->GameModules = std::move(modules);
  engine->AppEntry = entry;
  return engine;
}

AppEngine* AppEngine::New(engine::GameObject* obj, std::vector<IModuleInitable*> modules) {
  return New(obj, nullptr, std::move(modules));
}

void AppEngine::Awake() {
#ifdef NDEBUG
  s_isDebugBuild = false;
#else
  s_isDebugBuild = true;
#endif
  ShowFps = s_isDebugBuild;
  // A second engine is logged but still takes over as the current one; OnDestroy of the first then
  // leaves the pointer and the overlay alone.
  if (s_engineInstance) Log::Error("Duplicated Instance Engine!!!");
  s_engineInstance = this;

  const std::string& dataPath = engine::Paths::PackedDataPath();
  // The flag records whether the packed data folder can be written to; no user id is consulted.
  s_isRootUser = engine::File::TestWriteAccess(dataPath);
  if (s_isDebugBuild) {
    const std::string separator(84, '=');
    auto writable = [](const std::string& folder) { return engine::File::TestWriteAccess(folder); };
    Log::Info(separator);
    Log::Info("Application.platform = {0}", kPlatformName);
    Log::Info("Application.dataPath = {0} , WritePermission: {1}", dataPath, s_isRootUser);
    Log::Info("Application.streamingAssetsPath = {0} , WritePermission: {1}", dataPath, s_isRootUser);
    const std::string& persistent = engine::Paths::PersistentDataPath();
    Log::Info("Application.persistentDataPath = {0} , WritePermission: {1}", persistent, writable(persistent));
    const std::string& cache = engine::Paths::TemporaryCachePath();
    Log::Info("Application.temporaryCachePath = {0} , WritePermission: {1}", cache, writable(cache));
    Log::Info("Application.engineVersion = {0}", kEngineVersion);
    Log::Info("SystemInfo.deviceModel = {0}", "desktop");
    Log::Info("SystemInfo.deviceUniqueIdentifier = {0}", "desktop");
    Log::Info("SystemInfo.graphicsDeviceVersion = {0}", "software");
    Log::Info(separator);
  }
  StartRoutine(StartupRoutine());
}

// Only New sets the flag, so an engine component added in another way fails here.
void AppEngine::Start() { Debuger::Assert(_isNewByStatic); }

void AppEngine::Update() {
  if (ShowFps) {
    if (!s_renderWatcher) s_renderWatcher = std::make_unique<FpsWatcher>(0.95f);
    // The watcher is updated on each frame that shows it; Clear runs just once, on the first frame
    // after ShowFps goes off, which _lastShowFps detects.
    s_renderWatcher->Update();
  } else if (_lastShowFps && s_renderWatcher) {
    s_renderWatcher->Clear();
  }
  _lastShowFps = ShowFps;
}

void AppEngine::OnDestroy() {
  // Nothing may reach an engine object that is gone.
  if (s_engineInstance == this) {
    s_engineInstance = nullptr;
    s_renderWatcher.reset();  // its overlay belongs to this run
  }
}

// The first three flags go up as their stage begins and stay up; IsInited alone says that the
// whole sequence has finished. Without an entry its two steps are skipped, but the flags still
// change.
engine::Routine AppEngine::StartupRoutine() {
  co_await engine::NextFrame{};
  IsBeforeInit = true;
  if (AppEntry) {
    engine::RoutineHandle step = StartRoutine(AppEntry->OnBeforeInit());
    co_await step;
  }
  IsOnInit = true;
  {
    engine::RoutineHandle modules = StartRoutine(ModulesRoutine());
    co_await modules;
  }
  IsStartGame = true;
  if (AppEntry) {
    engine::RoutineHandle step = StartRoutine(AppEntry->OnGameStart());
    co_await step;
  }
  IsInited = true;
}

// Each Init is awaited before the next starts, so a module can rely on those listed before it
// having run. Null entries are passed over.
engine::Routine AppEngine::ModulesRoutine() {
  for (IModuleInitable* module : GameModules) {
    if (!module) continue;
    auto started = std::chrono::steady_clock::now();
    std::uint64_t memoryBefore = s_isDebugBuild ? MemoryInUse() : 0;
    engine::RoutineHandle init = StartRoutine(module->Init());
    co_await init;
    if (s_isDebugBuild) {
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      std::uint64_t now = MemoryInUse();
      // The difference is taken in signed numbers because a module may free more than it
      // allocates: 5000 bytes before and 3000 after give -2000. The time includes the frames that
      // Init waited through.
      Log::Info("Init Module: #{0}# Time:{1}, DiffMem:{2}, NowMem:{3}", Type::ShortName(typeid(*module)), seconds,
                static_cast<std::int64_t>(now) - static_cast<std::int64_t>(memoryBefore), now);
    }
  }
}

}  // namespace avg
