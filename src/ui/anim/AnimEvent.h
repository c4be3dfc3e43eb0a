#pragma once
// An event of an interface component: code adds listeners, and a template
// wires calls to named operations of other objects:
//   "OnAnimComplete": [{"target": {"ref": "close"}, "method": "DoAnim"}]
// Each call sends the method by name to its object (engine::Messages), so
// any component that answers to that name acts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class CloneMap;
class GameObject;
class TemplateFields;
}  // namespace engine

namespace avg {

class AnimEvent {
 public:
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  bool Empty() const { return listeners_.empty() && calls_.empty(); }
  // Listeners first, then the wired calls; a listener may change the event.
  void Invoke() const;

  // Reads the wired calls of field `name`; a call without an object or a
  // method is logged and left out.
  void Load(const engine::TemplateFields& fields, std::string_view name);
  // After an object tree was copied: the calls point into the copy.
  void Remap(const engine::CloneMap& map);

 private:
  struct Call {
    engine::Ref<engine::GameObject> target;
    std::string method;
  };
  std::vector<std::function<void()>> listeners_;
  std::vector<Call> calls_;
};

}  // namespace avg
