#include "src/ui/UIResourceLoader.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "src/assets/loaders/StaticAssetLoader.h"

namespace avg {

namespace {

std::unique_ptr<UIResourceLoader>& Held() {
  static std::unique_ptr<UIResourceLoader> held;
  return held;
}

// The loaders' pools end with the run; the references go with them.
[[maybe_unused]] const bool kEndsWithTheRun =
    engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { Held().reset(); });

}  // namespace

UIResourceLoader& UIResourceLoader::Instance() {
  (void)kEndsWithTheRun;
  if (!Held()) Held() = std::make_unique<UIResourceLoader>();
  return *Held();
}

void UIResourceLoader::LoadUI(std::string_view uiname, std::any pageData) {
  m_UIPageDataDic.insert_or_assign(std::string(uiname), std::move(pageData));
  StaticAssetLoader* loader = StaticAssetLoader::Load(uiname, [](bool, const ResourceObject&) {}, LoaderMode::Async);
  engine::Ref<AbstractResourceLoader>& slot = m_Loaders[std::string(uiname)];
  if (AbstractResourceLoader* earlier = slot.Get()) earlier->Release();
  slot = loader;
}

const std::any* UIResourceLoader::PageData(std::string_view uiname) const {
  auto it = m_UIPageDataDic.find(uiname);
  return it == m_UIPageDataDic.end() ? nullptr : &it->second;
}

AbstractResourceLoader* UIResourceLoader::LoaderOf(std::string_view uiname) const {
  auto it = m_Loaders.find(uiname);
  return it == m_Loaders.end() ? nullptr : it->second.Get();
}

}  // namespace avg
