#pragma once
// Saved object trees: templates (forms, pools, effects) and scenes, JSON in
// the form the canvas template loader reads (docs/templates.md).
//
// A template asset holds the detached prototype of the tree's first root,
// built when the asset loads (inside a running runtime) with its asset
// references resolved through the bundles; Instantiate copies it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

class AssetResolver;

class TemplateAsset {
 public:
  TemplateAsset(std::string name, std::string json, std::unique_ptr<GameObject> prototype)
      : name_(std::move(name)), json_(std::move(json)), prototype_(std::move(prototype)) {}

  // Builds the prototype; null (logged) when the tree does not build.
  static std::shared_ptr<TemplateAsset> Build(std::string name, std::string json, const AssetResolver& resolver,
                                              std::string_view source);

  const std::string& Name() const { return name_; }
  std::string_view Json() const { return json_; }
  GameObject* Prototype() const { return prototype_.get(); }
  // A copy of the prototype under `parent` (null: a root of the active scene).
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
