#pragma once
// One entry of the form state machine's load queue: loads a form's picture
// bundles (counting their answers), then its template "ui/{key}". The state
// machine reads GetLoadingState each frame to know when to move on.
//
// Answers may arrive inside the requests or on later frames, and after the
// entry has been dropped; handlers hold the entry weakly, so a late answer
// for a dropped entry does nothing.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "src/ui/LoadingState.h"

namespace engine { class GameObject; }

namespace avg {

class AssetFileLoader;
class BaseUIForm;

class PreLoadUIInfo : public std::enable_shared_from_this<PreLoadUIInfo> {
 public:
  // Called with the form key and the template's prototype (null when the load failed).
  using TemplateHandler = std::function<void(const std::string& key, engine::GameObject* prefab)>;

  PreLoadUIInfo(std::string uiName, std::any userData) : UIName(std::move(uiName)), UserData(std::move(userData)) {}

  LoadingState GetLoadingState() const { return _loadingState; }
  // Loading when the form has picture bundles, Complete otherwise. Loads nothing.
  void CheckPreloadingState(const BaseUIForm& form);
  // Requests each picture bundle (resource type image) in list order and turns
  // Complete once every one has answered, whatever the answer; Complete at
  // once without bundles.
  void PreLoad(const BaseUIForm& form);
  // Requests the template by UIName; the handler gets the answer, also a
  // failed one. The caller owns one reference on the loader returned.
  AssetFileLoader* Do(TemplateHandler handler);

  std::string UIName;
  std::any UserData;

 private:
  LoadingState _loadingState = LoadingState::NotLoading;
};

}  // namespace avg
