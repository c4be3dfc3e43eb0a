#pragma once
// Placed on window templates: a text argument, the Lua controller's script
// folder (empty: the template's own name), and events raised before the
// first frame and on Open, and on Close.
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/Template.h"
#include "engine/core/Component.h"

namespace avg {

class UIWindowAsset : public engine::Component, public engine::TemplateLoadable {
 public:
  // Template fields: "StringArgument", "ScriptFolder".
  void LoadFields(const engine::TemplateFields& fields) override {
    StringArgument = fields.String("StringArgument");
    ScriptFolder = fields.String("ScriptFolder");
  }
  void Start() override { Open(); }
  void Open() { Raise(onOpen); }
  void Close() { Raise(onClose); }

  std::string StringArgument;
  std::string ScriptFolder;
  std::vector<std::function<void()>> onOpen;
  std::vector<std::function<void()>> onClose;

 private:
  static void Raise(const std::vector<std::function<void()>>& event) {
    std::vector<std::function<void()>> copy = event;
    for (auto& handler : copy)
      if (handler) handler();
  }
};

}  // namespace avg
