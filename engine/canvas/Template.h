#pragma once
// Saved object trees (templates and scenes) in JSON; the format is in
// docs/templates.md.
//
// Loading builds detached prototypes (GameObject::CreateDetached): nothing
// in them wakes up; GameObject::Instantiate copies one into a scene, with
// the references between objects of the tree re-pointed inside the copy.
// Components are made by class name through engine::ComponentRegistry, then
// read the fields the template sets (TemplateFields.h). Assets are named by
// bundle and asset name and found through TemplateAssets. A build first
// registers the canvas classes (CanvasRegistration.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/CanvasRegistration.h"
#include "engine/canvas/TemplateFields.h"
#include "engine/core/GameObject.h"

namespace engine {

// A loaded template: its prototype roots.
class Template {
 public:
  // Parses and builds; null on unreadable JSON (logged). Objects and
  // components that cannot be made are logged and left out.
  static std::unique_ptr<Template> Load(std::string_view json, const TemplateAssets& assets = {},
                                        std::string_view sourceName = "template");

  const std::string& Name() const { return name_; }
  std::size_t RootCount() const { return roots_.size(); }
  GameObject* Root(std::size_t i = 0) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
  // Hands a prototype over (the template no longer holds it).
  std::unique_ptr<GameObject> TakeRoot(std::size_t i = 0);
  // A copy of the first root (or every root) in the active scene or under `parent`.
  GameObject* Instantiate(GameObject* parent = nullptr) const;
  std::vector<GameObject*> InstantiateAll(GameObject* parent = nullptr) const;

 private:
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// The first root of a template as a detached prototype; null on failure.
std::unique_ptr<GameObject> LoadTemplate(std::string_view json, const TemplateAssets& assets = {},
                                         std::string_view sourceName = "template");

}  // namespace engine
