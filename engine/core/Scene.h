#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its root objects in order. Owned by the runtime.
class Scene {
 public:
  explicit Scene(std::string_view name);
  ~Scene();
  const std::string& Name() const { return name_; }
  std::size_t RootCount() const { return roots_.size(); }
  GameObject* Root(std::size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
  GameObject* FindRoot(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Runtime;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

}  // namespace engine
