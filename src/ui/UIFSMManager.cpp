/*
 * Loads forms one at a time from a queue and moves each loaded form between its layer and the
 * cache layer. ShowUIForms shows a form that already has an object and queues a load for a new
 * one. Update then drives the head entry through picture bundles, template and removal, with
 * OnTemplate creating and showing the object in between. The registry _DicAllUIForms decides which
 * forms exist; queue entries hold only weak pointers, so each late answer first checks that its
 * entry is still the head. Init supplies the layers that PutOnLayer and Park attach forms to.
 */
#include "src/ui/UIFSMManager.h"

#include <algorithm>
#include <set>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/GameSystemDefine.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/OmbraHelper.h"
#include "src/ui/PreLoadUIInfo.h"
#include "src/ui/UIComponent.h"

namespace avg {
namespace {

// The keys registered through KeepOutOfOpenedNames.
std::set<std::string, std::less<>>& KeptOutOfOpenedNames() {
  // Built on the first call, so a key can be registered during the static initialization of
  // another source file, whatever the order.
  static std::set<std::string, std::less<>> keys;
  return keys;
}

void SetObjectActive(BaseUIForm& form, bool active) {
  if (engine::GameObject* o = form.transform()) o->SetActive(active);
}

// Linear search by key over any of the pair lists, giving end() when the key is absent. The lists
// are vectors, so an insertion or erasure can invalidate the iterator.
template <typename List>
auto FindEntry(List& list, std::string_view key) {
  return std::find_if(list.begin(), list.end(), [key](const auto& e) { return e.first == key; });
}

}  // namespace

void UIFSMManager::KeepOutOfOpenedNames(std::string_view key) { KeptOutOfOpenedNames().emplace(key); }

UIFSMManager::UIFSMManager() = default;

// One counter serves all managers, which is what makes stamps differ between them: the first
// manager starts at 1, its first form moves it to 2, and a second manager created then starts at
// 3. Zero is not handed out.
std::uint64_t UIFSMManager::NextFormsStamp() {
  static std::uint64_t stamp = 0;
  return ++stamp;
}
UIFSMManager::~UIFSMManager() = default;

// Ids start at 1 and only go up, so the id of a removed listener does not come to mean a later
// one.
int UIFSMManager::AddLoadFailedListener(LoadFailedListener listener) {
  const int id = _nextListenerId++;
  _loadFailedListeners.emplace_back(id, std::move(listener));
  return id;
}

void UIFSMManager::RemoveLoadFailedListener(int id) {
  std::erase_if(_loadFailedListeners, [id](const auto& entry) { return entry.first == id; });
}

// Hands out a shared handle, so the form outlives its removal from a list while the caller still
// works with it.
UIFSMManager::FormPtr UIFSMManager::Find(const FormDic& dic, std::string_view key) {
  auto it = FindEntry(dic, key);
  return it == dic.end() ? nullptr : it->second;
}

// A known key keeps its place in the order and only its form is replaced; a new key goes to the
// end.
void UIFSMManager::Set(FormDic& dic, std::string_view key, FormPtr form) {
  auto it = FindEntry(dic, key);
  if (it != dic.end()) it->second = std::move(form);
  else dic.emplace_back(std::string(key), std::move(form));
}

bool UIFSMManager::Erase(FormDic& dic, std::string_view key) {
  auto it = FindEntry(dic, key);
  if (it == dic.end()) return false;
  dic.erase(it);
  return true;
}

// The cache layer is only looked up, while the six form layers are created when absent. Type 1
// lands at sibling index 2 and type 6 at index 7; slot 0 of the list stays null.
void UIFSMManager::Init(engine::GameObject* uiroot) {
  if (!uiroot) return;
  _TraCacheLayer = uiroot->FindChild(UIFormTypeName(UIFormType::Cache));
  _TraLayerList = {};
  for (int i = 1; i <= 6; ++i) {
    engine::GameObject* layer =
        OmbraHelper::FindAndCreateTheChildNode(uiroot, UIFormTypeName(static_cast<UIFormType>(i)));
    layer->SetSiblingIndex(i + 1);
    _TraLayerList[i] = layer;
  }
}

engine::GameObject* UIFSMManager::Layer(int formType) const {
  return formType >= 0 && formType < static_cast<int>(_TraLayerList.size()) ? _TraLayerList[formType].Get() : nullptr;
}

// The pointer is borrowed from the registry: keep it only as long as FormsStamp stays the same.
BaseUIForm* UIFSMManager::GetUIForm(std::string_view key) const {
  // Asked every frame: no shared handle is taken for a look.
  auto it = FindEntry(_DicAllUIForms, key);
  return it == _DicAllUIForms.end() ? nullptr : it->second.get();
}
std::vector<std::string> UIFSMManager::RegisteredKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, form] : _DicAllUIForms) keys.push_back(key);
  return keys;
}

bool UIFSMManager::IsOpeningAForm() const {
  for (const LoadEntry& e : _preLoadUIQueue) {
    // HeadIsCurrent is asked of every entry here, not just the head. Passing it proves that the
    // weak pointer still locks, so the form needs no null check below.
    if (e.failed || !HeadIsCurrent(e)) continue;
    FormPtr form = e.form.lock();
    if (!form->transform() && !KeptOutOfOpenedNames().contains(e.info->UIName)) return true;
  }
  return false;
}

// Covers Normal and HideOther forms. PushUIFormToStack does not add to this list, so a
// ReverseChange form is found through StackedForms instead.
bool UIFSMManager::IsShown(std::string_view key) const { return Find(_DicCurrentShowUIForms, key) != nullptr; }
bool UIFSMManager::IsFrozen(std::string_view key) const {
  return _freezeUIDic && Find(*_freezeUIDic, key) != nullptr;
}

std::vector<BaseUIForm*> UIFSMManager::StackedForms() const {
  std::vector<BaseUIForm*> out;
  for (const FormPtr& f : _StaCurrentUIForms) out.push_back(f.get());
  return out;
}

// ---- opening and loading

void UIFSMManager::ShowUIForms(const FormClass& t, std::any pageData) {
  const std::string& key = t.Key();
  if (FormPtr form = Find(_DicAllUIForms, key)) {
    form->data = std::move(pageData);
    // Without an object its load is still queued: it shows with this data then.
    if (form->transform()) LoadUICallback(key);
    return;
  }
  FormPtr form = t.Create();
  // Copied here because the load entry takes the data as well, by the move below.
  form->data = pageData;
  Set(_DicAllUIForms, key, form);
  m_formsStamp = NextFormsStamp();
  LoadEntry entry;
  entry.info = std::make_shared<PreLoadUIInfo>(key, std::move(pageData));
  entry.form = form;
  _preLoadUIQueue.push_back(std::move(entry));
  // Update idles while paused, and EndHead pauses it whenever the queue runs empty, so each new
  // entry has to wake it.
  m_pause = false;
}

// Comparing the pointer as well as the key matters: if a form is unloaded and requested again
// under the same key, the registry holds a new object, and the old entry must not load on its
// behalf.
bool UIFSMManager::HeadIsCurrent(const LoadEntry& head) const {
  FormPtr form = head.form.lock();
  return form && Find(_DicAllUIForms, head.info->UIName) == form;
}

// Takes at most one step of the head entry per call. A form without a mask, whose bundles are
// complete by the next call and whose template answers at once, needs three: the first starts the
// bundles, the second requests the template and shows the form, the third removes the entry.
void UIFSMManager::Update(float, float) {
  if (m_pause || _preLoadUIQueue.empty()) return;
  LoadEntry& head = _preLoadUIQueue.front();
  if (!HeadIsCurrent(head)) {
    // Unloaded while queued or loading: nothing of it is left to show.
    if (_fsmState != ENUM_UILOAD_STATE::End)
      Log::Plain::Warning(engine::Format("[UIFSMManager] Form unloaded before its load ended: {0}", head.info->UIName));
    // Also resets the step to NoStart and lifts a mask this entry faded in, so the next call
    // begins cleanly with the following entry.
    EndHead();
    return;
  }
  // Held for the whole step, because the calls below can unload the form and the registry may drop
  // its own handle.
  FormPtr form = head.form.lock();
  switch (_fsmState) {
    case ENUM_UILOAD_STATE::NoStart:
      switch (head.info->GetLoadingState()) {
        case LoadingState::NotLoading: {
          head.info->CheckPreloadingState(*form);
          std::weak_ptr<PreLoadUIInfo> info = head.info;
          if (form->isOpenMask()) {
            // Noted before the fade starts, so EndHead removes the mask even when the form is
            // unloaded during the fade.
            head.maskOpened = true;
            _StartPreLoad([this, info] {
              if (info.lock()) PreLoadHead(info);  // the manager (and its queue) may be gone by then
            });
          } else {
            PreLoadHead(info);
          }
          break;
        }
        case LoadingState::PreLoad:
        case LoadingState::Loading: break;  // picture bundles still arriving
        case LoadingState::Complete: {
          // Must come before the request: OnTemplate ignores answers outside Running and then sets
          // End. Set afterwards, it would overwrite the End of an immediate answer and the queue
          // would stay stuck on this entry.
          _fsmState = ENUM_UILOAD_STATE::Running;
          std::weak_ptr<PreLoadUIInfo> info = head.info;
          AssetFileLoader* loader = head.info->Do(
              [this, info](const std::string& key, engine::GameObject* prefab) {
                if (info.lock()) OnTemplate(info, key, prefab);
              });
          // The answer may have come inside the request and moved the queue on.
          BaseUIForm* registered = GetUIForm(form->UIName());
          // A form still registered keeps the loader for ForceUnloadUI to release. If it was
          // unloaded during the request, that release has already passed, so the loader is given
          // back here.
          if (registered == form.get()) {
            form->fileLoader = loader;
          } else if (loader) {
            loader->Release();
          }
          break;
        }
      }
      break;
    case ENUM_UILOAD_STATE::Running: break;  // the template is on its way
    case ENUM_UILOAD_STATE::End: {
      // Both values are copied out first, since EndHead destroys the entry that head refers to.
      bool failed = head.failed;
      std::string key = head.info->UIName;
      EndHead();
      // A form whose template did not load is taken out again, so that a later
      // request loads it afresh instead of waiting for a load that never comes.
      if (failed) {
        ForceUnloadUI(key);
        // A copy: a listener may add or remove listeners.
        std::vector<std::pair<int, LoadFailedListener>> listeners = _loadFailedListeners;
        // By now the entry and the form are both gone, so a listener that asks for the same key
        // gets a new form and a new load.
        for (auto& [id, listener] : listeners) listener(key);
      }
      break;
    }
    case ENUM_UILOAD_STATE::OpenMask:
    case ENUM_UILOAD_STATE::EndMask: break;
  }
}

void UIFSMManager::PreLoadHead(const std::weak_ptr<PreLoadUIInfo>& info) {
  std::shared_ptr<PreLoadUIInfo> step = info.lock();
  // The fade may end after the entry was dropped.
  if (!step || _preLoadUIQueue.empty() || _preLoadUIQueue.front().info != step) return;
  const LoadEntry& head = _preLoadUIQueue.front();
  if (!HeadIsCurrent(head)) return;
  FormPtr form = head.form.lock();
  // The names are recorded before PreLoad starts, and repeats are kept, because ForceUnloadUI
  // releases once per recorded name: a, b and later b again are given back as a, b, b.
  std::optional<std::vector<std::string>> list = form->GetPreLoadList();
  if (list && !list->empty()) {
    auto it = FindEntry(_requestedBundles, step->UIName);
    if (it == _requestedBundles.end()) _requestedBundles.emplace_back(step->UIName, *list);
    else it->second.insert(it->second.end(), list->begin(), list->end());
  }
  step->PreLoad(*form);
}

void UIFSMManager::OnTemplate(const std::weak_ptr<PreLoadUIInfo>& info, const std::string& key,
                              engine::GameObject* prefab) {
  std::shared_ptr<PreLoadUIInfo> step = info.lock();
  if (!step || _preLoadUIQueue.empty() || _preLoadUIQueue.front().info != step) return;
  // Accepts one answer per request: after the first the step is End, and a repeated one would
  // otherwise create a second object.
  if (_fsmState != ENUM_UILOAD_STATE::Running) return;
  if (!prefab) {
    Log::Plain::Error(engine::Format("[UIFSMManager] Load UI template failed: {0}", key));
    _preLoadUIQueue.front().failed = true;
  } else if (HeadIsCurrent(_preLoadUIQueue.front())) {
    LoadUIForm(key, prefab);
  }
  // Reached on success, on failure and for a form unloaded meanwhile, so the next Update can
  // always remove the entry.
  _fsmState = ENUM_UILOAD_STATE::End;
}

void UIFSMManager::EndHead() {
  // Read before the pop, which destroys the entry. The queue must not be empty here.
  bool mask = _preLoadUIQueue.front().maskOpened;
  _preLoadUIQueue.pop_front();
  _fsmState = ENUM_UILOAD_STATE::NoStart;
  if (_preLoadUIQueue.empty()) m_pause = true;
  if (mask) _EndPreLoad();
}

void UIFSMManager::LoadUIForm(const std::string& key, engine::GameObject* prefab) {
  FormPtr form = Find(_DicAllUIForms, key);
  if (!form || !prefab) return;
  engine::GameObject* instance = engine::GameObject::Instantiate(*prefab);
  form->gameObject = instance;
  instance->SetSizeDelta({static_cast<float>(GameSystemDefine::SCREEN_WIDTH()),
                          static_cast<float>(GameSystemDefine::SCREEN_HEIGHT())});
  // Runs once per created object, after gameObject is set; LoadUICallback below runs again on
  // every later show.
  form->Init();
  LoadUICallback(key);
}

// Shared by the first show after a load and by each later ShowUIForms of a loaded form.
void UIFSMManager::LoadUICallback(const std::string& key) {
  FormPtr form = Find(_DicAllUIForms, key);
  if (!form) return;
  if (form->CurrentUIType().IsClearStack) ClearStackArray();
  // An active form adds no second name: with A and B open, showing B again leaves the names A, B.
  // Nothing is recorded while the interface is frozen or when the game data is unavailable.
  if (!form->isActive() && !KeptOutOfOpenedNames().contains(key)) {
    GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
    GameGlobalData* globals = data ? data->GameGlobalData() : nullptr;
    if (globals && !globals->IsFreezeUI) SetUIFromNames(key);
  }
  switch (form->GetFormShowMode()) {
    case UIFormShowMode::Normal: LoadUIToCurrentCache(key); break;
    case UIFormShowMode::ReverseChange: PushUIFormToStack(key); break;
    case UIFormShowMode::HideOther: EnterUIFormsAndHideOther(key); break;
  }
}

void UIFSMManager::PutOnLayer(BaseUIForm& form) {
  engine::GameObject* layer = Layer(static_cast<int>(form.CurrentUIType().UIForms_Type));
  OmbraHelper::AddChildNodeToParentNode(layer, form.transform());
}

// The object survives under the cache layer, so the next ShowUIForms can show it without a load.
void UIFSMManager::Park(BaseUIForm& form) { OmbraHelper::AddChildNodeToParentNode(CacheLayer(), form.transform()); }

void UIFSMManager::LoadUIToCurrentCache(const std::string& key) {
  if (FormPtr shown = Find(_DicCurrentShowUIForms, key)) {
    shown->Redisplay();
    return;
  }
  FormPtr form = Find(_DicAllUIForms, key);
  if (!form) return;
  // Listed before Display, so a form that closes itself from Display is found by ExitUIForms.
  Set(_DicCurrentShowUIForms, key, form);
  PutOnLayer(*form);
  form->Display();
}

void UIFSMManager::PushUIFormToStack(const std::string& key) {
  FormPtr form = Find(_DicAllUIForms, key);
  if (!form) {
    Log::Plain::Debug("baseUIForm==null,Please Check, 参数 uiFormName=" + key);
    return;
  }
  // Only the top form receives Freeze. With A open, pushing B freezes A; PopUIFroms later hides B
  // and calls Redisplay on A.
  if (!_StaCurrentUIForms.empty()) _StaCurrentUIForms.back()->Freeze();
  PutOnLayer(*form);
  form->Display();
  _StaCurrentUIForms.push_back(form);
}

void UIFSMManager::EnterUIFormsAndHideOther(const std::string& key) {
  if (key.empty()) return;
  if (FormPtr shown = Find(_DicCurrentShowUIForms, key)) {
    shown->Redisplay();
    return;
  }
  FormPtr form = Find(_DicAllUIForms, key);
  if (!form) return;
  // The others are hidden but stay in their lists, which is how ExitUIFormsAndDisplayOther knows
  // what to bring back.
  for (auto& [name, other] : _DicCurrentShowUIForms) {
    other->Hiding();
    SetObjectActive(*other, false);
  }
  for (FormPtr& other : _StaCurrentUIForms) {
    other->Hiding();
    SetObjectActive(*other, false);
  }
  // Added only after the loops, or the form would be hidden along with the others.
  Set(_DicCurrentShowUIForms, key, form);
  PutOnLayer(*form);
  form->Display();
}

// ---- closing

void UIFSMManager::CloseUIForms(std::string_view key) {
  if (key.empty()) return;
  FormPtr form = Find(_DicAllUIForms, key);
  if (!form) return;
  if (!_StaUIFormNames.empty() && _StaUIFormNames.back() == key) _StaUIFormNames.pop_back();
  std::string name(key);
  switch (form->GetFormShowMode()) {
    case UIFormShowMode::Normal: ExitUIForms(name); break;
    case UIFormShowMode::ReverseChange: PopUIFroms(); break;
    case UIFormShowMode::HideOther: ExitUIFormsAndDisplayOther(name); break;
  }
}

void UIFSMManager::ExitUIForms(const std::string& key) {
  FormPtr form = Find(_DicCurrentShowUIForms, key);
  if (!form) return;
  form->Hiding();
  Erase(_DicCurrentShowUIForms, key);
  Park(*form);
}

void UIFSMManager::PopUIFroms() {
  if (_StaCurrentUIForms.empty()) return;
  FormPtr top = _StaCurrentUIForms.back();
  // Taken off before Hiding, so that back() below is the form that was underneath.
  _StaCurrentUIForms.pop_back();
  top->Hiding();
  Park(*top);
  if (!_StaCurrentUIForms.empty()) _StaCurrentUIForms.back()->Redisplay();
}

void UIFSMManager::ExitUIFormsAndDisplayOther(const std::string& key) {
  FormPtr form = Find(_DicCurrentShowUIForms, key);
  if (!form) return;
  form->Hiding();
  Park(*form);
  // Removed before the loops, or the form being closed would be redisplayed with the rest.
  Erase(_DicCurrentShowUIForms, key);
  for (auto& [name, other] : _DicCurrentShowUIForms) {
    other->Redisplay();
    SetObjectActive(*other, true);
  }
  for (FormPtr& other : _StaCurrentUIForms) {
    other->Redisplay();
    SetObjectActive(*other, true);
  }
}

void UIFSMManager::ForceUnloadUI(std::string_view key) {
  // Closing comes first, while the object still exists for Hiding to work on.
  CloseUIForms(key);
  auto loaders = FindEntry(_fileLoaderDic, key);
  if (loaders != _fileLoaderDic.end()) {
    for (engine::Ref<AssetFileLoader>& loader : loaders->second)
      if (AssetFileLoader* l = loader.Get()) l->Release();
    loaders->second.clear();
  }
  FormPtr form = Find(_DicAllUIForms, key);
  if (!form) return;
  if (AssetFileLoader* loader = form->fileLoader.Get()) {
    // Cleared before the release, so a nested unload of the same form cannot release the loader
    // twice.
    form->fileLoader = nullptr;
    loader->Release();
  }
  auto bundles = FindEntry(_requestedBundles, key);
  std::vector<std::string> names;
  if (bundles != _requestedBundles.end()) {
    names = std::move(bundles->second);
    _requestedBundles.erase(bundles);
  }
  // The form's object goes before the collection: while it lives, its
  // pictures are in use and the collection would leave them (and their
  // bundles) until the next periodic one.
  if (engine::GameObject* o = form->transform()) engine::GameObject::DestroyImmediate(o);
  for (const std::string& name : names) BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::image, name);
  KResourceModule::Collect();
  // From here a queue entry still loading this form is no longer current, and Update drops it. The
  // local handle keeps the form alive for the removals below.
  Erase(_DicAllUIForms, key);
  m_formsStamp = NextFormsStamp();
  // Closing by show mode may leave the form elsewhere (a ReverseChange close
  // pops whichever form is on top; a frozen form is not among the shown
  // ones): nothing may keep a form that no longer exists.
  Erase(_DicCurrentShowUIForms, key);
  if (_freezeUIDic) Erase(*_freezeUIDic, key);
  std::erase(_StaCurrentUIForms, form);
}

void UIFSMManager::CloseAllUI() {
  std::vector<std::string> keys;
  for (auto& [key, form] : _DicAllUIForms)
    if (form->isAutoClear()) keys.push_back(key);
  for (const std::string& key : keys) CloseUIForms(key);
}

void UIFSMManager::ForceUnloadAllUI() {
  // Keys are gathered first because ForceUnloadUI erases from the very list this loop walks.
  std::vector<std::string> keys;
  for (auto& [key, form] : _DicAllUIForms)
    if (form->isAutoClear()) keys.push_back(key);
  for (const std::string& key : keys) ForceUnloadUI(key);
}

// ---- freezing

void UIFSMManager::FreezeAllUI() {
  if (!_freezeUIDic) _freezeUIDic.emplace();
  if (_DicCurrentShowUIForms.empty()) return;
  // Adds to the frozen set instead of replacing it: freeze A, open B, freeze again, and one
  // UnFreezeAllUI brings back both.
  for (auto& [key, form] : _DicCurrentShowUIForms) {
    Set(*_freezeUIDic, key, form);
    SetObjectActive(*form, false);
  }
  _DicCurrentShowUIForms.clear();
}

void UIFSMManager::UnFreezeAllUI() {
  if (!_freezeUIDic || _freezeUIDic->empty()) return;
  for (auto& [key, form] : *_freezeUIDic) {
    Set(_DicCurrentShowUIForms, key, form);
    // Restores the object according to the form's own isActive, so a form that is not active stays
    // out of sight.
    SetObjectActive(*form, form->isActive());
  }
  _freezeUIDic->clear();
}

// Unlike FreezeAllUI this leaves the form in the shown list, so IsShown stays true and IsFrozen
// does not report it.
void UIFSMManager::FreezeUI(std::string_view key) {
  if (FormPtr form = Find(_DicCurrentShowUIForms, key)) SetObjectActive(*form, false);
}

void UIFSMManager::UnFreezeUI(std::string_view key) {
  if (FormPtr form = Find(_DicCurrentShowUIForms, key)) SetObjectActive(*form, true);
}

void UIFSMManager::AddAssetFileLoader(std::string_view key, AssetFileLoader* loader) {
  auto it = FindEntry(_fileLoaderDic, key);
  if (it == _fileLoaderDic.end()) {
    _fileLoaderDic.emplace_back(std::string(key), std::vector<engine::Ref<AssetFileLoader>>{});
    // Taken again because emplace_back invalidates the old end iterator and may move the whole
    // list.
    it = std::prev(_fileLoaderDic.end());
  }
  it->second.emplace_back(loader);
}

// ---- the mask around loads

void UIFSMManager::_StartPreLoad(std::function<void()> action) {
  // The action can run inside this call or once the fade ends, so it has to check for itself that
  // its entry still exists.
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (ui) ui->FadeInUIMask(std::move(action));
  else action();  // no facade, no mask to wait for
}

void UIFSMManager::_EndPreLoad() {
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (ui) ui->FadeOutUIMask();
}

}  // namespace avg
