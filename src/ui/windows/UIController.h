#pragma once
// The base of a window's controller in the window module (UIModule): the
// module calls OnInit once after the window's template has arrived, then
// BeforeOpen/OnOpen at each open and OnClose at each close.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/LuaValue.h"
#include "engine/core/GameObject.h"
#include "src/core/KBehaviour.h"

namespace engine {
class GameObject;
}

namespace avg {

// The arguments of an open or of a queued call: values of any Lua kind.
using UIArgs = std::vector<engine::LuaValue>;

class UIController : public KBehaviour {
 public:
  std::string UITemplateName;
  std::string UIName;

  virtual void OnInit() {}
  // Runs doOpen at once; a controller may show something first.
  virtual void BeforeOpen(const UIArgs& onOpenArgs, const std::function<void()>& doOpen);
  virtual void OnOpen(const UIArgs& args) { (void)args; }
  virtual void OnClose() {}

  // The object at `uri` under `findTrans` (default: this controller's own
  // object): itself when typeName is "GameObject", else its component of
  // that class (null when it has none). A missing object is null and, with
  // isLog, logs "Get UI<{0}> Control Error: " + uri.
  engine::Component* GetControlComponent(std::string_view typeName, std::string_view uri,
                                         engine::GameObject* findTrans = nullptr, bool isLog = true);
  engine::GameObject* GetControlObject(std::string_view uri, engine::GameObject* findTrans = nullptr,
                                       bool isLog = true);
  template <typename T>
  T* GetControl(std::string_view uri, engine::GameObject* findTrans = nullptr, bool isLog = true) {
    engine::GameObject* obj = GetControlObject(uri, findTrans, isLog);
    return obj ? obj->template GetComponent<T>() : nullptr;
  }

  // Depth first by name under this object; logs when nothing is found.
  engine::GameObject* FindSceneObject(std::string_view name);
  static engine::GameObject* DFSFindObject(engine::GameObject* parent, std::string_view name);

  // Forward to the window module; an empty name is this window's own.
  static void OpenWindow(std::string_view uiName, const UIArgs& args = {});
  void CloseWindow(std::string_view uiName = {});

  // "<UIName> (<class>)", how log lines name a controller.
  std::string Text() const;
};

}  // namespace avg
