/*
 * Carries a form request from its queueing to an instantiated object, across frames and
 * asynchronous loads. A record waits in a queue until Update moves it into the in-flight set, and
 * goes to a spare list once its template has answered. Membership in that set marks a request as
 * live: a template is requested and an answer acted on only while its record is there. Load
 * callbacks reach the manager through a shared cell instead of a bare this, and the loaders they
 * belong to are collected per lower-case asset name.
 */
#include "src/ui/UIManager.h"

#include <utility>

#include "engine/assets/AssetKinds.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/GameObject.h"
#include "src/assets/GameSystemDefine.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/ui/BaseUIForm.h"
#include "src/ui/XUIModule.h"

namespace avg {

void UIManager::LoadInfo::SetData(std::string_view assetName, BaseUIForm* form) {
  if (assetName.empty()) return;
  AssetName = engine::AssetLower(assetName);
  UserData = form;
  PreloadABList.reset();
  if (form)
    if (std::optional<std::vector<std::string>> list = form->GetPreLoadList()) PreloadABList = std::move(*list);
}

void UIManager::LoadInfo::ResetData() {
  PreloadABList.reset();
  AssetName.clear();
  UserData = nullptr;
}

UIManager::UIManager() : m_self(std::make_shared<UIManager*>(this)) {}

// Callbacks hold the cell weakly; clearing it also stops one that has already locked it.
UIManager::~UIManager() { *m_self = nullptr; }

UIManager::LoadInfoPtr UIManager::GetNewLoadInfo() {
  if (m_loadInfoCache.empty()) return std::make_shared<LoadInfo>();
  LoadInfoPtr info = std::move(m_loadInfoCache.front());
  m_loadInfoCache.pop_front();
  return info;
}

// Clears the record's name and form, so callers read what they need first. `info` must not refer
// to the set's own element, which the erase destroys before the push.
void UIManager::RemoveLoadInfo(const LoadInfoPtr& info) {
  info->ResetData();
  m_loadingCache.erase(info);
  m_loadInfoCache.push_back(info);
}

void UIManager::LoadUI(std::string_view assetName) {
  LoadInfoPtr info = GetNewLoadInfo();
  info->SetData(assetName, XUIModule::Instance()->GetUIForm(assetName));
  m_waitLoadList.push_back(std::move(info));
}

void UIManager::Update(float, float) {
  // Most frames have nothing waiting; a moved-from queue would allocate anew.
  if (m_waitLoadList.empty()) return;
  // Requests made by an answer inside this walk wait for the next frame.
  std::deque<LoadInfoPtr> waiting = std::move(m_waitLoadList);
  m_waitLoadList.clear();
  for (const LoadInfoPtr& info : waiting) {
    // Inserted before Start, because RequestTemplate ignores records outside the set and an answer
    // could arrive during the call.
    m_loadingCache.insert(info);
    Start(info);
  }
}

void UIManager::Keep(const std::string& key, AbstractResourceLoader* loader) {
  if (key.empty()) return;
  // Loaders add up over requests: three picture bundles and a template leave 4 entries, and
  // loading the form again makes 8.
  _uiLoaderDic[key].emplace_back(loader);
}

void UIManager::Start(const LoadInfoPtr& info) {
  if (!info->PreloadABList || info->PreloadABList->empty()) {
    RequestTemplate(info);
    return;
  }
  // Every answer counts, whatever its outcome: the template follows the last.
  auto answers = std::make_shared<std::size_t>(0);
  // Fixed before the first request: with three bundles, answers one and two return early and the
  // third requests the template, even if they arrive inside the loop.
  const std::size_t target = info->PreloadABList->size();
  const std::string key = info->AssetName;
  std::weak_ptr<UIManager*> self = m_self;
  // Walks a copy, since an early answer may finish the request and reset the record together with
  // its list; `key` is copied for the same reason.
  for (const std::string& name : std::vector<std::string>(*info->PreloadABList)) {
    AssetBundleLoader* loader = BundleResourceFunc::LoadAssetBundle(
        ENUM_RESTYPE::image, name, [self, info, answers, target](bool, engine::AssetBundle*) {
          if (++*answers != target) return;
          std::shared_ptr<UIManager*> alive = self.lock();
          if (alive && *alive) (*alive)->RequestTemplate(info);
        });
    Keep(key, loader);
  }
}

void UIManager::RequestTemplate(const LoadInfoPtr& info) {
  // Records that have left the in-flight set request nothing more.
  if (!m_loadingCache.contains(info)) return;
  std::weak_ptr<UIManager*> self = m_self;
  const std::string key = info->AssetName;
  AssetFileLoader* loader = BundleResourceFunc::LoadUI(key, [self, info](bool ok, const ResourceObject& asset) {
    std::shared_ptr<UIManager*> alive = self.lock();
    if (!alive || !*alive) return;
    // A failed load, an asset of another type and a template without a prototype all end in the
    // failure callback.
    std::shared_ptr<engine::TemplateAsset> templ = ok ? asset.Get<engine::TemplateAsset>() : nullptr;
    engine::GameObject* prefab = templ ? templ->Prototype() : nullptr;
    if (prefab) (*alive)->LoadAndInstantiateUISuccessCallback(info, prefab);
    else (*alive)->LoadAndInstantiateUIFailedCallback(info);
  });
  Keep(key, loader);
}

void UIManager::LoadAndInstantiateUISuccessCallback(const LoadInfoPtr& info, engine::GameObject* prefab) {
  // A request forgotten meanwhile: nothing is instantiated for it.
  if (!m_loadingCache.contains(info)) return;
  BaseUIForm* form = info->UserData;
  // The form must still be the one registered: the path's registry ends
  // with the main scene.
  if (form && XUIModule::Instance()->GetUIForm(info->AssetName) != form) form = nullptr;
  // Recycled before the form opens, so a listener that queues another load can already reuse this
  // record.
  RemoveLoadInfo(info);
  DoOpenUIForm(*prefab, form, true);
}

void UIManager::LoadAndInstantiateUIFailedCallback(const LoadInfoPtr& info) {
  // The form stays registered without an object; a later request loads it again.
  if (m_loadingCache.contains(info)) RemoveLoadInfo(info);
}

// A form that already has its object gets no second instance and no Init, yet the listeners are
// still told.
void UIManager::DoOpenUIForm(const engine::GameObject& prefab, BaseUIForm* form, bool isNew) {
  if (!form) return;
  if (!form->transform()) {
    engine::GameObject* instance = engine::GameObject::Instantiate(prefab);
    form->gameObject = instance;
    instance->SetSizeDelta({static_cast<float>(GameSystemDefine::SCREEN_WIDTH()),
                            static_cast<float>(GameSystemDefine::SCREEN_HEIGHT())});
    if (isNew) form->Init();
  }
  // A copy: a listener may add or remove listeners.
  std::vector<std::function<void(BaseUIForm*)>> listeners = OpenUIFormSuccess;
  for (auto& listener : listeners)
    if (listener) listener(form);
}

// The lookup is case-sensitive, so the name must be in the lower-case form used as key. The entry
// is erased before any Release runs, so a nested call finds nothing to release twice.
void UIManager::ReleaseUILoader(std::string_view uiname) {
  auto it = _uiLoaderDic.find(uiname);
  if (it == _uiLoaderDic.end()) return;
  std::vector<engine::Ref<AbstractResourceLoader>> loaders = std::move(it->second);
  _uiLoaderDic.erase(it);
  for (const engine::Ref<AbstractResourceLoader>& ref : loaders)
    if (AbstractResourceLoader* loader = ref.Get()) loader->Release();
}

// "shop" becomes "ui/shop.template.json"; the case of the name is kept.
std::string UIManager::CombineUIPath(std::string_view uiname) {
  if (uiname.empty()) return "";
  return "ui/" + std::string(uiname) + ".template.json";
}

std::size_t UIManager::LoaderCount(std::string_view uiname) const {
  auto it = _uiLoaderDic.find(uiname);
  return it == _uiLoaderDic.end() ? 0 : it->second.size();
}

// Emptying the in-flight set is what turns late answers away. The loader table is left alone, so
// ReleaseUILoader still works afterwards.
void UIManager::OnDispose() {
  m_loadInfoCache.clear();
  m_loadingCache.clear();
  m_waitLoadList.clear();
}

}  // namespace avg
