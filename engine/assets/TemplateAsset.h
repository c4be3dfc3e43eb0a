#pragma once
// Saved object trees: templates (forms, pools, effects) and scenes, as JSON
// in the form the canvas template loader reads.
//
// The tree builder is a seam: whoever can turn that JSON into objects
// installs it with SetTreeBuilder, and from then on every template asset
// loaded holds a detached prototype object to Instantiate. Without a builder
// a template asset keeps only its text.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

class AssetResolver;

class TemplateAsset {
 public:
  // Builds the detached prototype of a tree, resolving asset references
  // through `resolver`; null (logged by the builder) on failure.
  using TreeBuilder = std::function<std::unique_ptr<GameObject>(std::string_view name, std::string_view json,
                                                                 const AssetResolver& resolver)>;
  static void SetTreeBuilder(TreeBuilder builder);
  static bool HasTreeBuilder();

  TemplateAsset(std::string name, std::string json, std::unique_ptr<GameObject> prototype)
      : name_(std::move(name)), json_(std::move(json)), prototype_(std::move(prototype)) {}

  // Runs the installed builder; null when there is one and it failed.
  static std::shared_ptr<TemplateAsset> Build(std::string name, std::string json, const AssetResolver& resolver);

  const std::string& Name() const { return name_; }
  std::string_view Json() const { return json_; }
  // The detached prototype; null when no builder was installed at load.
  GameObject* Prototype() const { return prototype_.get(); }
  // A copy of the prototype under `parent` (null: a root of the active
  // scene); null (logged) when there is no prototype.
  GameObject* Instantiate(GameObject* parent = nullptr) const;

 private:
  std::string name_;
  std::string json_;
  std::unique_ptr<GameObject> prototype_;
};

// A scene stored in a scene bundle; it is built when the scene is loaded.
class SceneAsset {
 public:
  SceneAsset(std::string name, std::string json) : name_(std::move(name)), json_(std::move(json)) {}
  const std::string& Name() const { return name_; }
  std::string_view Json() const { return json_; }

 private:
  std::string name_;
  std::string json_;
};

}  // namespace engine
