/*
 * Runs one form's loading in two stages: PreLoad counts picture bundle answers into the loading
 * state, and Do requests the template and hands its prototype to the caller.
 */
#include "src/ui/PreLoadUIInfo.h"

#include "engine/assets/TemplateAsset.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/ui/BaseUIForm.h"

namespace avg {

void PreLoadUIInfo::CheckPreloadingState(const BaseUIForm& form) {
  std::optional<std::vector<std::string>> list = form.GetPreLoadList();
  _loadingState = list && !list->empty() ? LoadingState::Loading : LoadingState::Complete;
}

void PreLoadUIInfo::PreLoad(const BaseUIForm& form) {
  std::optional<std::vector<std::string>> list = form.GetPreLoadList();
  if (!list || list->empty()) {
    _loadingState = LoadingState::Complete;
    return;
  }
  // Set before the requests, since an answer arriving inside the last one may already turn the
  // state to Complete.
  _loadingState = LoadingState::Loading;
  // The handlers share this counter, so it outlives the call. With three bundles, the third answer
  // completes the entry, in whatever order they come.
  auto answers = std::make_shared<std::size_t>(0);
  const std::size_t target = list->size();
  std::weak_ptr<PreLoadUIInfo> self = weak_from_this();
  for (const std::string& name : *list) {
    BundleResourceFunc::LoadAssetBundle(ENUM_RESTYPE::image, name, [self, answers, target](bool, engine::AssetBundle*) {
      // A failed bundle counts as answered: the template still loads.
      if (++*answers != target) return;
      if (std::shared_ptr<PreLoadUIInfo> info = self.lock()) info->_loadingState = LoadingState::Complete;
    });
  }
}

AssetFileLoader* PreLoadUIInfo::Do(TemplateHandler handler) {
  // A copy, because the entry may be gone when the answer arrives.
  std::string key = UIName;
  return BundleResourceFunc::LoadUI(UIName, [key, handler = std::move(handler)](bool, const ResourceObject& asset) {
    if (!handler) return;
    std::shared_ptr<engine::TemplateAsset> templ = asset.Get<engine::TemplateAsset>();
    handler(key, templ ? templ->Prototype() : nullptr);
  });
}

}  // namespace avg
