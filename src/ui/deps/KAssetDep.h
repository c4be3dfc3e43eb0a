#pragma once
// A component that a template carries beside a visual or audio component
// whose asset is not stored in the template (an image without its sprite,
// an audio source without its clip...). When its object comes to life it
// loads the asset by path through the shared loaders, puts it into the
// component and reports that it has finished; WaitDep waits until every
// such component in a hierarchy has finished.
//
// Template fields: DependencyComponent ({"ref": id, "component": class}; the
// first fitting component of the own object when absent), ResourcePath.
#include <any>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine { class Asset; }

namespace avg {

class AbstractResourceLoader;

class KAssetDep : public engine::Component, public engine::TemplateLoadable {
 public:
  using FinishCallback = std::function<void(KAssetDep*, const std::any&)>;
  using DepEvent = std::function<void(KAssetDep*)>;

  // Waits for every dependency component of a hierarchy.
  class AssetDepWaiter {
   public:
    std::vector<engine::Ref<KAssetDep>> AssetDeps;
    int count = 0;
    std::function<void()> DepCallback;
    engine::Ref<engine::GameObject> WaitObject;

    bool IsFinished() const { return count <= 0; }
    void OnLoadedDepCallback(KAssetDep* dep, const std::any& obj);
  };

  KAssetDep();
  KAssetDep(const KAssetDep&) = default;

  engine::Ref<engine::Component> DependencyComponent;
  std::string ResourcePath;
  bool IsFinishDependency = false;
  std::any DependencyObject;
  bool IsDestroy = false;

  void Init();
  void AddFinishCallback(FinishCallback callback);
  void OnFinishLoadDependencies(std::any obj);
  void ClearAndReset();
  void DisposeAllLoaders();
  bool IsInit() const { return _NewIsInit; }
  std::size_t LoaderCount() const { return ResourceLoaders.size(); }

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  // Adds a T to the dependency component's object, already set up, or
  // returns the T it has (logged as a duplicate).
  template <typename T>
  static T* Create(engine::Component* dependencyComponent, const std::string& path, const std::string& assetName = {});
  static std::shared_ptr<AssetDepWaiter> WaitDep(engine::GameObject* obj, std::function<void()> callback);
  static engine::Routine CoWaitDep(engine::GameObject* obj);
  static engine::RoutineHandle StartCoWaitDep(engine::GameObject* obj);

  static void AddBeforeEvent(DepEvent e) { BeforeEvent().push_back(std::move(e)); }
  static void AddFinishEvent(DepEvent e) { FinishEvent().push_back(std::move(e)); }
  // Every initialised, not destroyed dependency component, in Init order.
  static std::size_t ContainerCount();

 protected:
  virtual void DoProcess(const std::string& resourcePath) = 0;
  // The component this kind fills, looked up on the own object when the
  // template named none.
  virtual engine::Component* FindDependency() const = 0;
  // Loads one asset by path; the loader is held until the component goes
  // (unless keep is false). The callback gets the asset, or null.
  void LoadAsset(const std::string& path, bool keep, std::function<void(engine::Asset*)> done);

  std::vector<engine::Ref<AbstractResourceLoader>> ResourceLoaders;

 private:
  struct PendingSetUp {
    engine::Component* dependency = nullptr;
    std::string path;
    bool set = false;
  };
  static PendingSetUp& Pending();
  static std::vector<DepEvent>& BeforeEvent();
  static std::vector<DepEvent>& FinishEvent();
  static std::list<KAssetDep*>& AssetDepsContainer();
  static bool& IsQuitApplication();
  static engine::Component* RoutineHost();
  static const bool resetWithEachRun_;
  engine::Routine CustomUpdate();
  void LogDuplicate() const;

  bool _NewIsInit = false;
  bool registered_ = false;
  std::list<KAssetDep*>::iterator _assetDepContainerNode;
  std::deque<FinishCallback> LoadedDependenciesCallback;
  engine::RoutineHandle ExistCustomUpdate;
  engine::Component* updateHost_ = nullptr;
};

template <typename T>
T* KAssetDep::Create(engine::Component* dependencyComponent, const std::string& path, const std::string&) {
  if (!dependencyComponent) return nullptr;
  engine::GameObject& o = dependencyComponent->Owner();
  if (T* existing = o.GetComponent<T>()) {
    static_cast<KAssetDep*>(existing)->LogDuplicate();
    return existing;
  }
  // Set up before it wakes, so that its load starts with them.
  Pending() = PendingSetUp{dependencyComponent, path, true};
  T* made = o.AddComponent<T>();
  Pending() = PendingSetUp{};
  return made;
}

}  // namespace avg
