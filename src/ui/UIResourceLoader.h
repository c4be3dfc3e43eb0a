#pragma once
// A load request for a form template by name: the page data is kept under
// the name (a later request replaces it) and the shared single-asset loader
// is asked for the asset, without waiting for it. The one loader per run is
// made on the first read of Instance.
//
// Each name holds one reference to its loader; a new request for the same
// name gives the earlier one back, so repeated requests hold nothing extra.
#include <any>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace avg {

class AbstractResourceLoader;

class UIResourceLoader {
 public:
  static UIResourceLoader& Instance();

  void LoadUI(std::string_view uiname, std::any pageData);

  // The page data kept for the name; null when none.
  const std::any* PageData(std::string_view uiname) const;
  // The loader the name's last request started (empty when the load could
  // not start or the loader has gone).
  AbstractResourceLoader* LoaderOf(std::string_view uiname) const;

 private:
  std::map<std::string, std::any, std::less<>> m_UIPageDataDic;
  std::map<std::string, engine::Ref<AbstractResourceLoader>, std::less<>> m_Loaders;
};

}  // namespace avg
