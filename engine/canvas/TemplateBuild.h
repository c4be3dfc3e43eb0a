#pragma once
// The state of one template build, shared by the builder (Template.cpp) and
// the fields it hands to readers (TemplateFields.cpp); not for other code.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/canvas/TemplateFields.h"
#include "engine/core/GameObject.h"

namespace engine {

// State of one template load: the ids of its objects and where assets come from.
class TemplateBuild {
 public:
  TemplateBuild(const TemplateAssets& assets, std::string source) : assets(assets), source(std::move(source)) {}
  const TemplateAssets& assets;
  std::string source;
  std::unordered_map<std::string, GameObject*> ids;
};

namespace template_detail {

inline const nlohmann::json& EmptyObject() {
  static const nlohmann::json o = nlohmann::json::object();
  return o;
}

// A list of minCount..maxCount numbers.
inline bool Numbers(const nlohmann::json& v, std::size_t minCount, std::size_t maxCount) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
  for (const auto& x : v)
    if (!x.is_number()) return false;
  return true;
}

}  // namespace template_detail

}  // namespace engine
