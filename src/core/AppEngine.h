#pragma once
// The framework engine component on the application root: it runs the
// start-up sequence across frames (the root's before-init step, each
// module's Init in order, the root's game-start step), hosts routines of
// other framework parts and reads the application configuration.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "src/core/EngineConfigs.h"
#include "src/core/FpsWatcher.h"
#include "src/core/IAppEntry.h"
#include "src/core/IModuleInitable.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace avg {

class AppEngine : public engine::Component {
 public:
  // Adds an engine to `obj` (its creation step runs at once) that will run
  // `entry`'s steps and initialise `modules`. Asserts that `obj` is present.
  static AppEngine* New(engine::GameObject* obj, IAppEntry* entry, std::vector<IModuleInitable*> modules);
  static AppEngine* New(engine::GameObject* obj, std::vector<IModuleInitable*> modules);

  // The current engine object; framework parts start their routines on it.
  static AppEngine* EngineInstance() { return s_engineInstance; }

  // The configuration value, or none; with showLog a missing one logs
  // "Cannot get config, section: {0}, key: {1}".
  static std::optional<std::string> GetConfig(std::string_view section, std::string_view key, bool showLog = true);
  static std::optional<std::string> GetConfig(CorvexDefaultConfigs cfg);
  // The parsed configuration; "AppConfigs" is read on first use in a run
  // (the cache ends with each engine run) or when forced. Each read also sets the design size that the display, the
  // canvases and the forms are laid out for (engine::Screen) from
  // "GameDefineConfig" ScreenWidth / ScreenHeight: the configuration is its
  // only source. A missing or bad size is logged and 1280 x 720 stays.
  static const EngineConfigs& PreloadConfigs(bool forceReload = false);
  // A decimal integer the way the screen size is read: an optional sign,
  // digits and nothing else; 0 for anything else, a missing value included.
  static int ParseDecimal(const std::optional<std::string>& text);
  // The configuration the game cannot run without, checked once at start:
  // the design size (positive whole numbers), the Lua path, the start script
  // and its function, and the sound banks. None when all are there; else one
  // line that names the file and every missing or unusable key, for
  // engine::Runtime::Fail. Reads through PreloadConfigs (the same values the
  // game will use).
  static std::optional<std::string> CheckRequiredConfigs();

  static bool IsDebugBuild() { return s_isDebugBuild; }
  // The frame-rate overlay, made on the first frame that shows it.
  static FpsWatcher* RenderWatcher() { return s_renderWatcher.get(); }
  static bool IsRootUser() { return s_isRootUser; }

  bool ShowFps = false;
  std::vector<IModuleInitable*> GameModules;
  bool IsInited = false;
  bool IsBeforeInit = false;
  bool IsOnInit = false;
  bool IsStartGame = false;
  IAppEntry* AppEntry = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static void EndOfRun(engine::Runtime& ended);
  static const bool s_configsEndWithTheRun;
  engine::Routine StartupRoutine();
  engine::Routine ModulesRoutine();

  bool _isNewByStatic = false;
  bool _lastShowFps = false;
  static inline std::unique_ptr<FpsWatcher> s_renderWatcher;

  static inline bool s_isDebugBuild = false;
  static inline bool s_isRootUser = false;
  static inline AppEngine* s_engineInstance = nullptr;
  static std::unique_ptr<EngineConfigs>& EngineConfigsCache();
};

}  // namespace avg
