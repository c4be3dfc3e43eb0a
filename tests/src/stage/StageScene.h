#pragma once
// The main scene's stage objects: the back camera, the back canvas with its
// foreground and item pictures, and the background pool's template (a rect
// object with a picture child "bg"). A scene file that already has them is
// left as it is; one that lacks them gets these, so the stage tests run on
// the shipped scene plus exactly what the stage needs of it.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace stagetest {

inline nlohmann::json StageSceneObjects() {
  return nlohmann::json::parse(R"([
    {"name": "BackCamera", "id": "backCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "fields": {"orthographicSize": 3.6, "depth": 0, "clearFlags": "SolidColor",
                                                  "backgroundColor": "#000000FF"}}]},
    {"name": "BackCanvas", "rect": {},
     "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "sortingOrder": 0,
                                                  "worldCamera": {"ref": "backCamera", "component": "Camera"}}}],
     "children": [
       {"name": "fgimg", "rect": {"sizeDelta": [1280, 720]},
        "components": [{"type": "RawImage", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}]},
       {"name": "item", "rect": {"sizeDelta": [320, 400]},
        "components": [{"type": "RawImage", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}]}
     ]}
  ])");
}

inline nlohmann::json BGPoolTemplate() {
  return nlohmann::json::parse(R"(
    {"name": "_prefab", "rect": {},
     "children": [{"name": "bg", "rect": {"sizeDelta": [1280, 720]},
                   "components": [{"type": "RawImage", "fields": {"color": [1, 1, 1, 0], "raycastTarget": false}}]}]}
  )");
}

inline nlohmann::json* Child(nlohmann::json& node, const std::string& name) {
  if (!node.contains("children")) return nullptr;
  for (auto& c : node["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// The scene text with the stage objects added where missing.
inline std::string StageSceneText(const std::string& sceneFile, bool* changed = nullptr) {
  std::ifstream in(sceneFile);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json scene = nlohmann::json::parse(text.str());
  bool patched = false;
  nlohmann::json& game = scene["roots"][0];
  if (nlohmann::json* canvas = Child(game, "AVGCanvas"); canvas && !Child(*canvas, "BackCanvas")) {
    auto& children = (*canvas)["children"];
    nlohmann::json objects = StageSceneObjects();
    children.insert(children.begin(), objects.begin(), objects.end());
    patched = true;
  }
  if (nlohmann::json* pools = Child(game, "GameObjectPool"))
    if (nlohmann::json* pool = Child(*pools, "_BGPool")) {
      nlohmann::json* prefab = Child(*pool, "_prefab");
      if (!prefab || !Child(*prefab, "bg")) {
        (*pool)["children"] = nlohmann::json::array({BGPoolTemplate()});
        patched = true;
      }
    }
  if (changed) *changed = patched;
  return scene.dump(2);
}

// The packed folder `packed` itself when its main scene has the stage
// objects; else a copy of it under `dir` (made once) whose main scene has them.
inline std::string PackedWithStage(const std::string& packed, const std::filesystem::path& dir) {
  bool changed = false;
  const std::string scene = StageSceneText(packed + "/Scenes/Main.scene.json", &changed);
  if (!changed) return packed;
  const std::filesystem::path copy = dir / "packed";
  if (!std::filesystem::exists(copy)) {
    std::filesystem::copy(packed, copy, std::filesystem::copy_options::recursive);
    std::ofstream(copy / "Scenes/Main.scene.json") << scene;
  }
  return copy.string();
}

}  // namespace stagetest
