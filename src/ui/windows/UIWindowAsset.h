#pragma once
// Placed on window templates: a text argument, the Lua controller's script
// folder (empty: the template's own name), and events raised before the
// first frame and on Open, and on Close. Code adds listeners; a template
// wires calls to named operations of its objects, as interface animations
// do: "onOpen": [{"target": {"ref": "panel"}, "method": "SetToStart"}].
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/Template.h"
#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "src/ui/anim/AnimEvent.h"

namespace avg {

class UIWindowAsset : public engine::Component, public engine::TemplateLoadable {
 public:
  // Template fields: "StringArgument", "ScriptFolder".
  void LoadFields(const engine::TemplateFields& fields) override {
    StringArgument = fields.String("StringArgument");
    ScriptFolder = fields.String("ScriptFolder");
    wiredOpen.Load(fields, "onOpen");
    wiredClose.Load(fields, "onClose");
  }
  void OnCloned(const engine::CloneMap& map) override {
    wiredOpen.Remap(map);
    wiredClose.Remap(map);
  }
  void Start() override { Open(); }
  void Open() {
    Raise(onOpen);
    wiredOpen.Invoke();
  }
  void Close() {
    Raise(onClose);
    wiredClose.Invoke();
  }

  std::string StringArgument;
  std::string ScriptFolder;
  std::vector<std::function<void()>> onOpen;
  std::vector<std::function<void()>> onClose;
  // The template's wired calls, made after the listeners.
  AnimEvent wiredOpen;
  AnimEvent wiredClose;

 private:
  static void Raise(const std::vector<std::function<void()>>& event) {
    std::vector<std::function<void()>> copy = event;
    for (auto& handler : copy)
      if (handler) handler();
  }
};

}  // namespace avg
