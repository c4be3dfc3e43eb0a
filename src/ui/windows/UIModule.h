#pragma once
// The script-facing window system, apart from the forms (UIComponent): one
// record per window name; a window's template is loaded through a bridge
// (chosen by "Corvex.UI"/UIModuleBridge: the default bridge or the Lua
// bridge, which gives every window a LuaUIController), and its controller
// is told of init, open and close. Calls to a window that has not loaded
// yet wait in its record and run once it has; a window can be copied under
// other names (dynamic windows), closed, toggled, reloaded and destroyed.
//
// A load that delivers no window (a missing template, no controller, a
// script whose start fails) ends its record: the record and its waiting
// calls are dropped and the loading count goes down again, so the game goes
// on and a later open of that name loads afresh.
//
// One module per run, made on first use; the main scene's end resets it.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/ui/windows/UIController.h"

namespace engine {
class GameObject;
}

namespace avg {

class AbstractResourceLoader;
class UILoadState;

using UICallback = std::function<void(UIController* controller, const UIArgs& args)>;

class UILoadRequest {
 public:
  // The fresh window object; empty when loading failed.
  engine::Ref<engine::GameObject> Asset;
};

class UILoadState {
 public:
  UILoadState(std::string templateName, std::string instanceName)
      : TemplateName(std::move(templateName)), InstanceName(std::move(instanceName)) {}

  std::string TemplateName;
  std::string InstanceName;
  engine::Ref<UIController> UIWindow;
  bool IsLoading = true;
  bool IsStaticUI = true;
  bool IsInited = false;
  bool OpenWhenFinish = false;
  UIArgs OpenArgs;
  std::deque<UICallback> CallbacksWhenFinish;
  std::deque<UIArgs> CallbacksArgsWhenFinish;
  AbstractResourceLoader* UIResourceLoader = nullptr;

  // Queued while loading; else runs at once.
  void DoCallback(UICallback callback, UIArgs args);
  static void OnUIWindowLoadedCallbacks(UILoadState& uiState);
};

class IUIBridge {
 public:
  virtual ~IUIBridge() = default;
  virtual void InitBridge() = 0;
  virtual UIController* CreateUIController(engine::GameObject& uiObj, std::string_view uiTemplateName) = 0;
  virtual void UIObjectFilter(UIController* controller, engine::GameObject* uiObject) = 0;
  // Fills request->Asset with a fresh instance of the template (empty when
  // it cannot), over frames.
  virtual engine::Routine LoadUIAsset(std::shared_ptr<UILoadState> loadState,
                                      std::shared_ptr<UILoadRequest> request) = 0;
};

class UIModule {
 public:
  using BridgeFactory = std::function<std::unique_ptr<IUIBridge>()>;
  using ControllerEvent = std::function<void(UIController&)>;

  static UIModule& Instance();
  // Destroys every window and forgets the module (the end of a main scene).
  static void Reset();
  // Bridges the configuration can name, by type name.
  static void RegisterBridge(std::string typeName, BridgeFactory factory);

  UILoadState* OpenWindow(std::string_view uiTemplateName, const UIArgs& args = {});
  UILoadState* LoadWindow(std::string_view windowTemplateName, bool openWhenFinish, const UIArgs& args = {});
  void CloseWindow(std::string_view name);
  void ToggleWindow(std::string_view name, const UIArgs& args = {});
  bool IsOpen(std::string_view name) const;
  bool IsLoad(std::string_view name) const { return _GetUIState(name) != nullptr; }
  UIController* GetUIBase(std::string_view name) const;
  UILoadState* _GetUIState(std::string_view name) const;
  void DestroyWindow(std::string_view uiTemplateName);
  void DestroyAllWindows();
  void CloseAllWindows();
  // False (logged) when the window has no controller.
  bool ReloadWindow(std::string_view windowTemplateName, std::function<void()> callback = nullptr);
  UILoadState* OpenDynamicWindow(std::string_view templateName, std::string_view instanceName,
                                 const UIArgs& args = {});
  void CallUI(std::string_view uiTemplateName, UICallback callback, const UIArgs& args = {});
  void CallDynamicUI(std::string_view uiName, UICallback callback, const UIArgs& args = {});

  int LoadingUICount() const { return _loadingUICount; }
  void SetLoadingUICount(int count);
  IUIBridge& UiBridge() { return *m_bridge; }
  const std::map<std::string, std::shared_ptr<UILoadState>, std::less<>>& UIWindows() const { return m_windows; }

  static std::vector<ControllerEvent>& OnInitEvent();
  static std::vector<ControllerEvent>& OnOpenEvent();
  static std::vector<ControllerEvent>& OnCloseEvent();

  ~UIModule();

 private:
  UIModule();
  engine::Routine LoadRoutine(std::shared_ptr<UILoadState> state, std::function<void()> callback);
  void StartLoad(const std::shared_ptr<UILoadState>& state, std::function<void()> callback);
  // A load that gave no window: the record and its calls go.
  void DropFailedLoad(const std::shared_ptr<UILoadState>& state);
  void InitWindow(UILoadState& uiState, UIController& controller, bool open, const UIArgs& args);
  void OnOpen(UILoadState& uiState, const UIArgs& args);
  static void Raise(std::vector<ControllerEvent>& event, UIController& controller);

  int _loadingUICount = 0;
  std::unique_ptr<IUIBridge> m_bridge;
  std::map<std::string, std::shared_ptr<UILoadState>, std::less<>> m_windows;
};

// The built-in default bridge: the controller is the component class named
// "KUI" + the template name.
class VyrnBridge : public IUIBridge {
 public:
  void InitBridge() override;
  UIController* CreateUIController(engine::GameObject& uiObj, std::string_view uiTemplateName) override;
  void UIObjectFilter(UIController*, engine::GameObject*) override {}
  engine::Routine LoadUIAsset(std::shared_ptr<UILoadState> loadState, std::shared_ptr<UILoadRequest> request) override;

  // The canvas event system the windows' buttons need, made when the scene
  // has none.
  static void EnsureEventSystem();
  // "ui/{name}" in lower case: the bundle the packer writes by path.
  static std::string TemplatePath(std::string_view templateName);
  // Loads the template copy and places it on the forms' pop-up layer.
  static engine::Routine LoadTemplate(std::shared_ptr<UILoadState> loadState, std::shared_ptr<UILoadRequest> request);
};

}  // namespace avg
