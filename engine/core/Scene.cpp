/*
 * Builds a scene with only a name, destroys it where GameObject is complete, and searches roots
 * linearly.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string_view name) : name_(name) {}
Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (r->Name() == name) return r.get();
  return nullptr;
}

}  // namespace engine
