#pragma once
// The older form loader (frame module, priority 40) that loads templates
// for XUIModule and announces each form it has instantiated. A request names
// a form registered with XUIModule; its picture bundles are requested first,
// all at once, and the template once every one of them has answered. Any
// number of requests run side by side; the request records are reused.
//
// The loaders started for a form are kept under its key for the whole run
// unless ReleaseUILoader gives them back.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "src/core/GameModule.h"

namespace engine {
class GameObject;
}

namespace avg {

class AbstractResourceLoader;
class BaseUIForm;

class UIManager : public GameModule {
 public:
  // One load request.
  class LoadInfo {
   public:
    // Fills the record for the form registered under `assetName` (which may
    // be none); an empty name leaves it unfilled.
    void SetData(std::string_view assetName, BaseUIForm* form);
    void ResetData();

    // A copy of the form's picture bundle list, or none.
    std::optional<std::vector<std::string>> PreloadABList;
    // The template name in lower case.
    std::string AssetName;
    // The form.
    BaseUIForm* UserData = nullptr;
  };
  using LoadInfoPtr = std::shared_ptr<LoadInfo>;

  UIManager();
  ~UIManager() override;

  int Priority() const override { return 40; }
  // Starts every waiting request.
  void Update(float delayTime, float realDelayTime) override;
  // Forgets every request; loads still in flight deliver to nobody.
  void OnDispose() override;

  // Queues the template load of the form registered in XUIModule under that name.
  void LoadUI(std::string_view assetName);
  // Gives back every loader started for the form and forgets them.
  void ReleaseUILoader(std::string_view uiname);
  // "ui/<name>" with the template file suffix; "" for an empty name.
  static std::string CombineUIPath(std::string_view uiname);

  // Raised for every form instantiated (or found instantiated).
  std::vector<std::function<void(BaseUIForm*)>> OpenUIFormSuccess;

  // For tests and diagnostics.
  std::size_t WaitingCount() const { return m_waitLoadList.size(); }
  std::size_t LoadingCount() const { return m_loadingCache.size(); }
  std::size_t SpareCount() const { return m_loadInfoCache.size(); }
  std::size_t LoaderCount(std::string_view uiname) const;

 private:
  LoadInfoPtr GetNewLoadInfo();
  void RemoveLoadInfo(const LoadInfoPtr& info);
  void Start(const LoadInfoPtr& info);
  void RequestTemplate(const LoadInfoPtr& info);
  void Keep(const std::string& key, AbstractResourceLoader* loader);
  void LoadAndInstantiateUISuccessCallback(const LoadInfoPtr& info, engine::GameObject* prefab);
  void LoadAndInstantiateUIFailedCallback(const LoadInfoPtr& info);
  void DoOpenUIForm(const engine::GameObject& prefab, BaseUIForm* form, bool isNew);

  std::map<std::string, std::vector<engine::Ref<AbstractResourceLoader>>, std::less<>> _uiLoaderDic;
  std::deque<LoadInfoPtr> m_loadInfoCache;
  std::set<LoadInfoPtr> m_loadingCache;
  std::deque<LoadInfoPtr> m_waitLoadList;
  // Load answers that arrive after this module is gone are dropped.
  std::shared_ptr<UIManager*> m_self;
};

}  // namespace avg
