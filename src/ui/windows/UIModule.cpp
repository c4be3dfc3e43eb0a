/*
 * Drives windows from load to destruction through records kept by name in m_windows. An open acts
 * on an existing record or starts LoadRoutine, which waits for the bridge to fill a request, adds
 * a controller and hands over to InitWindow for init, open or hide, and the queued calls. While a
 * record is loading, opens and closes only change its flag and arguments. A dynamic window has no
 * asset load of its own at first: it is cloned from its template's window in a CallUI callback.
 * Routines share ownership of their record, so it outlives its removal from the map.
 */
#include "src/ui/windows/UIModule.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "engine/canvas/EventSystem.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "src/assets/GameSystemDefine.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/assets/loaders/StaticAssetLoader.h"
#include "src/core/AppEngine.h"
#include "src/core/Debuger.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "src/ui/UIFormType.h"
#include "src/ui/windows/VyrnLuaBridge.h"

namespace avg {

namespace {

std::unique_ptr<UIModule>& Holder() {
  static std::unique_ptr<UIModule> module;
  return module;
}

// Filled on first use, so RegisterBridge also works during static initialisation. A bridge must be
// registered before the first Instance(), because the constructor chooses once.
std::map<std::string, UIModule::BridgeFactory, std::less<>>& Bridges() {
  static std::map<std::string, UIModule::BridgeFactory, std::less<>> bridges = [] {
    std::map<std::string, UIModule::BridgeFactory, std::less<>> known;
    known["Corvex.UI.VyrnBridge"] = [] { return std::make_unique<VyrnBridge>(); };
    known["avg::VyrnLuaBridge"] = [] { return std::make_unique<VyrnLuaBridge>(); };
    known["VyrnLuaBridge"] = [] { return std::make_unique<VyrnLuaBridge>(); };
    return known;
  }();
  return bridges;
}

// Frees the records and the bridge only; unlike Reset, it does not destroy the window objects
// first.
const bool kResetAtEndOfRun = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { Holder().reset(); });

#ifndef NDEBUG
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif

}  // namespace

// ---- UILoadState

void UILoadState::DoCallback(UICallback callback, UIArgs args) {
  // The two queues run in parallel: a callback and its arguments are pushed and popped together,
  // so equal positions belong together.
  if (IsLoading) {
    CallbacksWhenFinish.push_back(std::move(callback));
    CallbacksArgsWhenFinish.push_back(std::move(args));
    return;
  }
  if (callback) callback(UIWindow.Get(), args);
}

// IsLoading must be false by now: otherwise DoCallback would put each call back in the queue and
// the loop would never end. Entries are popped before they run, so a callback may change the
// queue.
void UILoadState::OnUIWindowLoadedCallbacks(UILoadState& uiState) {
  while (!uiState.CallbacksWhenFinish.empty()) {
    UICallback call = std::move(uiState.CallbacksWhenFinish.front());
    UIArgs args = std::move(uiState.CallbacksArgsWhenFinish.front());
    uiState.CallbacksWhenFinish.pop_front();
    uiState.CallbacksArgsWhenFinish.pop_front();
    // One failing call is logged; the others still run.
    engine::Guarded("UIModule queued call", [&] { uiState.DoCallback(std::move(call), std::move(args)); });
  }
}

// ---- UIModule

UIModule& UIModule::Instance() {
  (void)kResetAtEndOfRun;
  if (!Holder()) Holder().reset(new UIModule());
  return *Holder();
}

void UIModule::Reset() {
  if (!Holder()) return;
  // Done while the holder still has the module, so code that calls Instance() during the
  // destruction gets this module and not a new one.
  Holder()->DestroyAllWindows();
  Holder().reset();
}

void UIModule::RegisterBridge(std::string typeName, BridgeFactory factory) {
  if (factory) Bridges()[std::move(typeName)] = std::move(factory);
}

UIModule::UIModule() {
  std::string name = AppEngine::GetConfig("Corvex.UI", "UIModuleBridge", true).value_or("");
  if (!name.empty()) {
    auto it = Bridges().find(name);
    if (it != Bridges().end()) {
      m_bridge = it->second();
      Log::Debug("Use UI Bridge: {0}", name);
    } else {
      Log::Error("Cannot find UIBridge Type: {0}", name);
    }
  }
  // A missing name, an unknown name and a factory that returned null all end here, so m_bridge is
  // set for the module's whole life.
  if (!m_bridge) m_bridge = std::make_unique<VyrnBridge>();
  m_bridge->InitBridge();
}

UIModule::~UIModule() = default;

std::vector<UIModule::ControllerEvent>& UIModule::OnInitEvent() {
  static std::vector<ControllerEvent> event;
  return event;
}
std::vector<UIModule::ControllerEvent>& UIModule::OnOpenEvent() {
  static std::vector<ControllerEvent> event;
  return event;
}
std::vector<UIModule::ControllerEvent>& UIModule::OnCloseEvent() {
  static std::vector<ControllerEvent> event;
  return event;
}

void UIModule::Raise(std::vector<ControllerEvent>& event, UIController& controller) {
  // Handlers may add or remove handlers while they run; the copy keeps the loop valid, and changes
  // count from the next event.
  std::vector<ControllerEvent> copy = event;
  for (auto& handler : copy)
    if (handler) handler(controller);
}

void UIModule::SetLoadingUICount(int count) {
  _loadingUICount = count;
  if (count < 0) Log::Error("Error ---- LoadingUICount < 0");
}

UILoadState* UIModule::_GetUIState(std::string_view name) const {
  auto it = m_windows.find(name);
  return it == m_windows.end() ? nullptr : it->second.get();
}

UIController* UIModule::GetUIBase(std::string_view name) const {
  UILoadState* state = _GetUIState(name);
  return state ? state->UIWindow.Get() : nullptr;
}

// A window on its first load has no controller yet, so it is not open even when it is due to open.
bool UIModule::IsOpen(std::string_view name) const {
  UIController* controller = GetUIBase(name);
  return controller && controller->Owner().ActiveSelf();
}

UILoadState* UIModule::OpenWindow(std::string_view uiTemplateName, const UIArgs& args) {
  if (UILoadState* state = _GetUIState(uiTemplateName)) {
    OnOpen(*state, args);
    return state;
  }
  return LoadWindow(uiTemplateName, true, args);
}

UILoadState* UIModule::LoadWindow(std::string_view windowTemplateName, bool openWhenFinish, const UIArgs& args) {
  // The existing record keeps its own open flag and arguments; those passed here are not used.
  if (UILoadState* existing = _GetUIState(windowTemplateName)) {
    Log::Error("[LoadWindow]多次重复LoadWindow: {0}", windowTemplateName);
    Debuger::Assert(false, "[LoadWindow] {0} is loaded already", windowTemplateName);
    return existing;
  }
  auto state = std::make_shared<UILoadState>(std::string(windowTemplateName), std::string(windowTemplateName));
  state->IsStaticUI = true;
  state->OpenArgs = args;
  state->OpenWhenFinish = openWhenFinish;
  // Stored before the load starts, so that a load failing at once finds the record to remove and
  // later calls find it to wait in.
  m_windows[state->InstanceName] = state;
  StartLoad(state, nullptr);
  return state.get();
}

void UIModule::StartLoad(const std::shared_ptr<UILoadState>& state, std::function<void()> callback) {
  KResourceModule* host = KResourceModule::Instance();
  if (!host) {
    DropFailedLoad(state);
    return;
  }
  host->StartRoutine(LoadRoutine(state, std::move(callback)));
}

// Waiting calls are cleared without being run. The loader field is emptied before the release, so
// it is released once, and the map entry goes only if it is still this record, not a newer one
// under the same name.
void UIModule::DropFailedLoad(const std::shared_ptr<UILoadState>& state) {
  state->CallbacksWhenFinish.clear();
  state->CallbacksArgsWhenFinish.clear();
  if (AbstractResourceLoader* loader = std::exchange(state->UIResourceLoader, nullptr)) loader->Release();
  auto it = m_windows.find(state->InstanceName);
  if (it != m_windows.end() && it->second == state) m_windows.erase(it);
}

engine::Routine UIModule::LoadRoutine(std::shared_ptr<UILoadState> state, std::function<void()> callback) {
  // A reload brings the loader of the previous load. It is released here because LoadTemplate
  // overwrites the field, which would lose the pointer. The address is copied first for the log
  // line.
  if (AbstractResourceLoader* old = std::exchange(state->UIResourceLoader, nullptr)) {
    std::string url = old->Url();
    old->Release();
    KResourceModule::Collect();
    Log::Info("Release UI ResourceLoader: {0}", url);
  }
  // Each exit below lowers the count once: a single load takes it from 0 to 1 and back, two
  // overlapping ones reach 2. DropFailedLoad leaves it alone, so the failure paths lower it
  // themselves.
  SetLoadingUICount(_loadingUICount + 1);
  auto request = std::make_shared<UILoadRequest>();
  if (KResourceModule* host = KResourceModule::Instance()) {
    engine::RoutineHandle load = host->StartRoutine(m_bridge->LoadUIAsset(state, request));
    co_await load;
  }
  engine::GameObject* obj = request->Asset.Get();
  UIController* controller = nullptr;
  if (obj) {
    // Hidden before it is opened, because OnOpen takes an active window for one already open and
    // would call its OnClose first.
    obj->SetActive(false);
    obj->SetName(state->TemplateName);
    controller = m_bridge->CreateUIController(*obj, state->TemplateName);
  }
  if (!controller) {
    Log::Error("[UIModule] The window {0} did not load: {1}; its waiting calls are dropped", state->TemplateName,
               obj ? "no controller for it" : "its template could not be made");
    SetLoadingUICount(_loadingUICount - 1);
    DropFailedLoad(state);
    co_return;
  }
  // On a reload the old window stays until the new one has a controller. It is destroyed without
  // an OnClose call from here.
  if (UIController* previous = state->UIWindow.Get()) {
    Log::Info("Destroy exist UI Window, maybe for reload");
    engine::GameObject::Destroy(&previous->Owner());
  }
  state->UIWindow = engine::Ref<UIController>(controller);
  controller->UITemplateName = state->TemplateName;
  controller->UIName = state->TemplateName;
  m_bridge->UIObjectFilter(controller, obj);
  // Must come before InitWindow: while it is true, OnOpen only stores the arguments and queued
  // calls go back into the queue.
  state->IsLoading = false;
  bool started = false;
  try {
    InitWindow(*state, *controller, state->OpenWhenFinish, state->OpenArgs);
    started = true;
  } catch (const std::exception&) {
    // Already logged where it failed (the script's error or the assertion).
  }
  // Placed after the try block so that a start that threw is counted down too.
  SetLoadingUICount(_loadingUICount - 1);
  if (!started) {
    // A window whose start failed is not kept half made: the next open of
    // the name loads it again.
    engine::GameObject::Destroy(obj);
    DropFailedLoad(state);
    co_return;
  }
  state->IsInited = true;
  // Reached only by a load that succeeded; a failed one drops the callback unrun.
  if (callback) callback();
}

// OnInit and its event come before the open, and the queued calls last, so those calls find a
// window that is initialised and already told to open or hidden.
void UIModule::InitWindow(UILoadState& uiState, UIController& controller, bool open, const UIArgs& args) {
  Log::Plain::Info("Init Window=" + controller.Owner().Name());
  controller.OnInit();
  Raise(OnInitEvent(), controller);
  if (open) {
    OnOpen(uiState, args);
    UILoadState::OnUIWindowLoadedCallbacks(uiState);
  } else if (uiState.IsStaticUI) {
    controller.Owner().SetActive(false);
    UILoadState::OnUIWindowLoadedCallbacks(uiState);
  } else {
    // A dynamic window closed while it waited for its template arrives here: it gets OnInit, then
    // OnClose, and CloseWindow destroys it. Its queued calls are not run. UIName must be set by
    // now, as the record is found by it.
    CloseWindow(controller.UIName);
  }
}

void UIModule::OnOpen(UILoadState& uiState, const UIArgs& args) {
  // The last open wins: opens with A and then B during a load give one open, with B.
  if (uiState.IsLoading) {
    uiState.OpenWhenFinish = true;
    uiState.OpenArgs = args;
    return;
  }
  UIController* controller = uiState.UIWindow.Get();
  if (!controller) return;
  // Opening an open window again closes it first for its controller and the listeners, without
  // hiding it, so OnClose and OnOpen stay paired.
  if (controller->Owner().ActiveSelf()) {
    controller->OnClose();
    Raise(OnCloseEvent(), *controller);
  }
  // A controller may run the open later from BeforeOpen. The reference is checked again then, and
  // the arguments are captured by value because the caller's may be gone.
  engine::Ref<UIController> ref(controller);
  controller->BeforeOpen(args, [ref, args] {
    UIController* c = ref.Get();
    if (!c) return;
    c->Owner().SetActive(true);
    c->OnOpen(args);
    Raise(OnOpenEvent(), *c);
  });
}

void UIModule::CloseWindow(std::string_view name) {
  auto it = m_windows.find(name);
  if (it == m_windows.end()) {
    if (kDebugBuild) Log::Warning("[CloseWindow]没有加载的UIWindow: {0}", name);
    return;
  }
  // Keeps the record alive if OnClose or a listener removes it from the map.
  std::shared_ptr<UILoadState> state = it->second;
  if (state->IsLoading) {
    state->OpenWhenFinish = false;
    if (kDebugBuild) Log::Info("[CloseWindow]IsLoading的{0}", name);
    return;
  }
  UIController* controller = state->UIWindow.Get();
  if (!controller) return;
  // Hidden before OnClose, so IsOpen is already false for the code that runs there.
  controller->Owner().SetActive(false);
  controller->OnClose();
  Raise(OnCloseEvent(), *controller);
  // Uses the record's own name, since the name passed in may be a view of the controller's UIName,
  // as it is from InitWindow.
  if (!state->IsStaticUI) DestroyWindow(state->InstanceName);
}

void UIModule::ToggleWindow(std::string_view name, const UIArgs& args) {
  // A window on its first load counts as not open, so toggling it then renews the open with the
  // new arguments and does not cancel it.
  if (IsOpen(name))
    CloseWindow(name);
  else
    OpenWindow(name, args);
}

// Does not call OnClose; CloseWindow has done so before it comes here for a dynamic window.
void UIModule::DestroyWindow(std::string_view uiTemplateName) {
  auto it = m_windows.find(uiTemplateName);
  UIController* controller = it == m_windows.end() ? nullptr : it->second->UIWindow.Get();
  if (!controller) {
    Log::Info("{0} has been destroyed", uiTemplateName);
    return;
  }
  std::shared_ptr<UILoadState> state = it->second;
  engine::GameObject::Destroy(&controller->Owner());
  if (AbstractResourceLoader* loader = std::exchange(state->UIResourceLoader, nullptr)) loader->Release();
  state->UIWindow = engine::Ref<UIController>();
  m_windows.erase(it);
}

void UIModule::DestroyAllWindows() {
  // Names are gathered first because DestroyWindow erases from the map being walked.
  std::vector<std::string> names;
  for (const auto& [name, state] : m_windows) names.push_back(name);
  for (const std::string& name : names) DestroyWindow(name);
}

void UIModule::CloseAllWindows() {
  std::vector<std::string> open;
  for (const auto& [name, state] : m_windows)
    if (IsOpen(name)) open.push_back(name);
  // The reverse of the map's name order, not of the opening order: A, B and C close as C, B, A.
  for (auto it = open.rbegin(); it != open.rend(); ++it) CloseWindow(*it);
}

bool UIModule::ReloadWindow(std::string_view windowTemplateName, std::function<void()> callback) {
  auto it = m_windows.find(windowTemplateName);
  if (it == m_windows.end() || !it->second->UIWindow.Get()) {
    Log::Info("{0} has been destroyed", windowTemplateName);
    return false;
  }
  // The same record is used and IsLoading stays false, so the old window answers calls until it is
  // replaced. Whether the new one opens follows the record's OpenWhenFinish. True means that a
  // load was asked for, not that it succeeded.
  StartLoad(it->second, std::move(callback));
  return true;
}

void UIModule::CallUI(std::string_view uiTemplateName, UICallback callback, const UIArgs& args) {
  Debuger::Assert(static_cast<bool>(callback), "CallUI needs a callback: {0}", uiTemplateName);
  UILoadState* state = _GetUIState(uiTemplateName);
  // Loaded without opening, so a window made only for this call is initialised and stays hidden
  // when the callback runs.
  if (!state) state = LoadWindow(uiTemplateName, false);
  // The load may have failed at once (no resource module): nothing to call.
  if (UILoadState* live = _GetUIState(uiTemplateName); live == state && state)
    state->DoCallback(std::move(callback), args);
}

void UIModule::CallDynamicUI(std::string_view uiName, UICallback callback, const UIArgs& args) {
  Debuger::Assert(static_cast<bool>(callback), "CallDynamicUI needs a callback: {0}", uiName);
  UILoadState* state = _GetUIState(uiName);
  if (!state) {
    Log::Error("找不到UIState: {0}", uiName);
    return;
  }
  state->DoCallback(std::move(callback), args);
}

UILoadState* UIModule::OpenDynamicWindow(std::string_view templateName, std::string_view instanceName,
                                         const UIArgs& args) {
  if (UILoadState* existing = _GetUIState(instanceName)) {
    OnOpen(*existing, args);
    return existing;
  }
  auto copy = std::make_shared<UILoadState>(std::string(templateName), std::string(instanceName));
  copy->IsStaticUI = false;
  copy->OpenWhenFinish = true;
  copy->OpenArgs = args;
  m_windows[copy->InstanceName] = copy;
  // The callback may wait in the template's queue for many frames. A weak pointer lets the record
  // go meanwhile, and the map check below also catches a newer record under the same name.
  std::weak_ptr<UILoadState> weak = copy;
  CallUI(templateName, [this, weak](UIController* templ, const UIArgs&) {
    std::shared_ptr<UILoadState> state = weak.lock();
    if (!state || !templ) return;
    auto it = m_windows.find(state->InstanceName);
    if (it == m_windows.end() || it->second != state) return;
    engine::GameObject* made = engine::GameObject::Instantiate(templ->Owner(), templ->Owner().Parent());
    if (!made) return;
    made->SetName(state->InstanceName);
    m_bridge->UIObjectFilter(templ, made);
    // As in LoadRoutine, this must precede InitWindow, or the open would only be stored.
    state->IsLoading = false;
    UIController* controller = made->GetComponent<UIController>();
    if (!controller) {
      DropFailedLoad(state);
      engine::GameObject::Destroy(made);
      return;
    }
    controller->UITemplateName = state->TemplateName;
    controller->UIName = state->InstanceName;
    state->UIWindow = engine::Ref<UIController>(controller);
    InitWindow(*state, *controller, state->OpenWhenFinish, state->OpenArgs);
    state->IsInited = true;
  });
  // Looked up again because the callback runs at once when the template is already loaded, and may
  // have removed the record.
  return _GetUIState(instanceName);
}

// ---- the default bridge

void VyrnBridge::EnsureEventSystem() {
  if (engine::EventSystem::Current()) return;
  engine::GameObject* obj = engine::GameObject::Create("EventSystem");
  obj->AddComponent<engine::EventSystem>();
  if (auto* input = obj->AddComponent<engine::StandaloneInputModule>()) input->SetForceModuleActive(true);
}

void VyrnBridge::InitBridge() { EnsureEventSystem(); }

UIController* VyrnBridge::CreateUIController(engine::GameObject& uiObj, std::string_view uiTemplateName) {
  engine::Component* made = uiObj.AddComponentByName("KUI" + std::string(uiTemplateName));
  // The cast gives null both when no component was added and when it is another kind of class;
  // LoadRoutine treats a null controller as a failed load.
  auto* controller = dynamic_cast<UIController*>(made);
  Debuger::Assert(controller != nullptr, "KUI{0} is no window controller", uiTemplateName);
  return controller;
}

std::string VyrnBridge::TemplatePath(std::string_view templateName) {
  std::string path = "ui/" + std::string(templateName);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes of non-ASCII names can be. "MainMenu" gives "ui/mainmenu".
  std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
  return path;
}

engine::Routine VyrnBridge::LoadTemplate(std::shared_ptr<UILoadState> loadState, std::shared_ptr<UILoadRequest> request) {
  StaticAssetLoader* loader = StaticAssetLoader::Load(TemplatePath(loadState->TemplateName), nullptr, LoaderMode::Async);
  // Stored before the first wait, so whoever drops the record meanwhile can release the loader.
  // The reference is tested after each frame in case the loader has gone.
  loadState->UIResourceLoader = loader;
  engine::Ref<AbstractResourceLoader> held(loader);
  while (held.Get() && !held.Get()->IsCompleted()) co_await engine::NextFrame{};
  if (!held.Get()) co_return;
  engine::GameObject* obj = loader->TheAsset();
  if (!obj) co_return;
  // Windows show on the forms' canvas, in front of the forms.
  UIComponent* forms = GameRegistry::Get<UIComponent>();
  UIFSMManager* fsm = forms ? forms->FsmManager() : nullptr;
  // Without the forms or their layer the window still loads and keeps the parent and size it came
  // with.
  if (engine::GameObject* layer = fsm ? fsm->Layer(static_cast<int>(UIFormType::PopUp)) : nullptr) {
    obj->SetParent(layer, false);
    if (obj->HasRect())
      obj->SetSizeDelta({static_cast<float>(GameSystemDefine::SCREEN_WIDTH()),
                         static_cast<float>(GameSystemDefine::SCREEN_HEIGHT())});
  }
  // Set last: the earlier exits leave Asset empty, which LoadRoutine reads as a failed load.
  request->Asset = engine::Ref<engine::GameObject>(obj);
}

engine::Routine VyrnBridge::LoadUIAsset(std::shared_ptr<UILoadState> loadState, std::shared_ptr<UILoadRequest> request) {
  return LoadTemplate(std::move(loadState), std::move(request));
}

}  // namespace avg
