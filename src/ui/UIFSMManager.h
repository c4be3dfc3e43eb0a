#pragma once
// The form state machine (frame module, priority 50). It owns every form by
// its key: creates a form on its first request and loads it through a queue
// of load steps, one form at a time, with the full-screen mask faded in
// around the load of a form that asks for it; shows loaded forms on their
// layers by show mode; keeps closed forms instantiated under the cache layer
// until they are force-unloaded; keeps the stack of opened form names the
// back key acts on; freezes and unfreezes the shown forms.
//
// Loads answer inside the request or on later frames; every step gives the
// same result either way. Open, close, freeze and unload act at once, also
// while a load is in progress: an entry whose form has gone (or whose
// template did not load) is dropped, so the queue always reaches its next
// entry.
#include <any>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "src/core/GameModule.h"
#include "src/ui/BaseUIForm.h"

namespace engine { class GameObject; }

namespace avg {

class AssetFileLoader;
class PreLoadUIInfo;

// The step of the head of the load queue. OpenMask and EndMask are never
// entered (the fades run inside NoStart and End).
enum class ENUM_UILOAD_STATE { NoStart = 0, OpenMask = 1, Running = 2, EndMask = 3, End = 4 };

class UIFSMManager : public GameModule {
 public:
  UIFSMManager();
  ~UIFSMManager() override;

  int Priority() const override { return 50; }
  void OnDispose() override {}
  // One step of the load queue.
  void Update(float delayTime, float realDelayTime) override;

  // Finds the cache layer and finds or creates the six layers under `uiroot`,
  // at sibling indices 2 to 7 so Mask draws in front of PopUp and so on.
  void Init(engine::GameObject* uiroot);

  template <typename T>
  void ShowUIForms(std::any pageData = {}) {
    ShowUIForms(FormClass::Of<T>(), std::move(pageData));
  }
  // A registered form gets the new page data and, once loaded, is shown at
  // once; a new one is created and queued for loading.
  void ShowUIForms(const FormClass& t, std::any pageData = {});
  void CloseUIForms(std::string_view key);
  // Closes the form, releases its extra loaders, its template loader and its
  // picture bundles and destroys its object at once.
  void ForceUnloadUI(std::string_view key);
  // The same for every form whose isAutoClear is true.
  void CloseAllUI();
  void ForceUnloadAllUI();
  // Sets every shown form aside (objects inactive) and brings them back.
  void FreezeAllUI();
  void UnFreezeAllUI();
  // Deactivates / activates the object of one shown form.
  void FreezeUI(std::string_view key);
  void UnFreezeUI(std::string_view key);
  // Called with the key of each form whose template could not load, once the
  // queue has taken the form out again (a missing or damaged bundle). The
  // start-up road listens for the forms it cannot do without; a listener may
  // open or unload forms. Returns an id for removal.
  using LoadFailedListener = std::function<void(const std::string& key)>;
  int AddLoadFailedListener(LoadFailedListener listener);
  void RemoveLoadFailedListener(int id);
  // An extra loader released with the form when it is force-unloaded.
  void AddAssetFileLoader(std::string_view key, AssetFileLoader* loader);

  // Forms that come and go on their own (a loading indicator, a mode badge)
  // never enter the stack of opened names, so the back key does not take
  // them for the form the player opened last. The folders that own such
  // forms register their keys, once for the program's life.
  static void KeepOutOfOpenedNames(std::string_view key);
  void SetUIFromNames(std::string_view key) { _StaUIFormNames.emplace_back(key); }
  void ResetUIFormNames() { _StaUIFormNames.clear(); }
  // The top of the name stack, or "" when it is empty.
  std::string GetCurUIFormNamesBySta() const {
    return _StaUIFormNames.empty() ? std::string() : _StaUIFormNames.back();
  }

  // ---- state, for the facade and for checks
  engine::GameObject* Layer(int formType) const;
  engine::GameObject* CacheLayer() const { return _TraCacheLayer.Get(); }
  // The registered form, or null.
  BaseUIForm* GetUIForm(std::string_view key) const;
  // Changes whenever a form is registered or taken off, and differs between
  // managers: a form looked up by key may be kept until it changes.
  std::uint64_t FormsStamp() const { return m_formsStamp; }
  // The keys of every registered form, in registry order.
  std::vector<std::string> RegisteredKeys() const;
  bool IsShown(std::string_view key) const;
  bool IsFrozen(std::string_view key) const;
  // The ReverseChange forms, bottom first.
  std::vector<BaseUIForm*> StackedForms() const;
  const std::vector<std::string>& UIFormNames() const { return _StaUIFormNames; }
  std::size_t QueueCount() const { return _preLoadUIQueue.size(); }
  // True while a form that enters the opened names is asked for and has no
  // object yet: the player sees the form under it, though the new one is
  // about to open over it.
  bool IsOpeningAForm() const;
  ENUM_UILOAD_STATE FsmState() const { return _fsmState; }
  bool IsPause() const { return m_pause; }

 private:
  using FormPtr = std::shared_ptr<BaseUIForm>;
  // Forms by key in the order they were added.
  using FormDic = std::vector<std::pair<std::string, FormPtr>>;
  struct LoadEntry {
    std::shared_ptr<PreLoadUIInfo> info;
    std::weak_ptr<BaseUIForm> form;  // the form this entry loads; gone once it is unloaded
    bool maskOpened = false;
    bool failed = false;
  };

  static FormPtr Find(const FormDic& dic, std::string_view key);
  static void Set(FormDic& dic, std::string_view key, FormPtr form);
  static bool Erase(FormDic& dic, std::string_view key);

  void LoadUIForm(const std::string& key, engine::GameObject* prefab);
  void LoadUICallback(const std::string& key);
  void LoadUIToCurrentCache(const std::string& key);
  void PushUIFormToStack(const std::string& key);
  void EnterUIFormsAndHideOther(const std::string& key);
  void ExitUIForms(const std::string& key);
  void PopUIFroms();
  void ExitUIFormsAndDisplayOther(const std::string& key);
  void ClearStackArray() { _StaCurrentUIForms.clear(); }
  void _StartPreLoad(std::function<void()> action);
  void _EndPreLoad();

  // Starts the picture bundles of the head entry (once the mask is in).
  void PreLoadHead(const std::weak_ptr<PreLoadUIInfo>& info);
  void OnTemplate(const std::weak_ptr<PreLoadUIInfo>& info, const std::string& key, engine::GameObject* prefab);
  // Takes the head entry off the queue, removing the mask it faded in.
  void EndHead();
  bool HeadIsCurrent(const LoadEntry& head) const;
  void Park(BaseUIForm& form);
  void PutOnLayer(BaseUIForm& form);

  static std::uint64_t NextFormsStamp();
  FormDic _DicAllUIForms;
  std::uint64_t m_formsStamp = NextFormsStamp();
  FormDic _DicCurrentShowUIForms;
  std::vector<FormPtr> _StaCurrentUIForms;
  std::vector<std::string> _StaUIFormNames;
  engine::Ref<engine::GameObject> _TraCacheLayer;
  std::array<engine::Ref<engine::GameObject>, static_cast<std::size_t>(UIFormType::Count)> _TraLayerList;
  std::deque<LoadEntry> _preLoadUIQueue;
  ENUM_UILOAD_STATE _fsmState = ENUM_UILOAD_STATE::NoStart;
  std::vector<std::pair<std::string, std::vector<engine::Ref<AssetFileLoader>>>> _fileLoaderDic;
  bool m_pause = true;
  std::optional<FormDic> _freezeUIDic;
  // The picture bundles actually requested for each form, so an unload gives
  // back exactly the references its load took (none if it never got that far).
  std::vector<std::pair<std::string, std::vector<std::string>>> _requestedBundles;
  std::vector<std::pair<int, LoadFailedListener>> _loadFailedListeners;
  int _nextListenerId = 1;
};

}  // namespace avg
