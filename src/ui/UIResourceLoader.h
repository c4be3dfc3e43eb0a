#pragma once
// A load request for a form template by name: the page data is kept under
// the name (a later request replaces it) and the shared single-asset loader
// is asked for the asset, without waiting for it. The one loader per run is
// made on the first read of Instance.
//
// Nothing uses what the request loads, so its reference is given back as
// soon as the load has ended: the shared loader then waits among the unused
// ones until the next collection, where a real load of the same template
// finds it ready.
#include <any>
#include <map>
#include <string>
#include <string_view>

namespace avg {

class UIResourceLoader {
 public:
  static UIResourceLoader& Instance();

  void LoadUI(std::string_view uiname, std::any pageData);

  // The page data kept for the name; null when none.
  const std::any* PageData(std::string_view uiname) const;

 private:
  std::map<std::string, std::any, std::less<>> m_UIPageDataDic;
};

}  // namespace avg
