/*
 * Keeps page data by name and starts a load whose reference is returned once it ends. The load's
 * callback and the code after the call share two small heap cells, which settle which of them
 * releases the loader.
 */
#include "src/ui/UIResourceLoader.h"

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "src/assets/loaders/StaticAssetLoader.h"

namespace avg {

namespace {

// A function-local static exists from its first use, whatever the order of static initialisation.
std::unique_ptr<UIResourceLoader>& Held() {
  static std::unique_ptr<UIResourceLoader> held;
  return held;
}

// The page data belongs to the run.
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
  // The answer may come inside the call, before the loader is known here.
  auto held = std::make_shared<engine::Ref<AbstractResourceLoader>>();
  // An answer inside the call finds no loader in held and sets this flag, so the release follows
  // below; a later answer releases the loader itself. Either way it is released once.
  auto ended = std::make_shared<bool>(false);
  StaticAssetLoader* loader = StaticAssetLoader::Load(
      uiname,
      [held, ended](bool, const ResourceObject&) {
        if (AbstractResourceLoader* l = held->Get()) l->Release();
        else *ended = true;
        *held = nullptr;
      },
      LoaderMode::Async);
  // The page data stays stored even when no loader was made.
  if (!loader) return;
  if (*ended) loader->Release();
  else *held = loader;
}

const std::any* UIResourceLoader::PageData(std::string_view uiname) const {
  auto it = m_UIPageDataDic.find(uiname);
  return it == m_UIPageDataDic.end() ? nullptr : &it->second;
}

}  // namespace avg
