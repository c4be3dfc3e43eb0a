/*
 * Gives windows their default behaviour: finding objects and components below the window's own
 * object, and opening or closing windows by name through UIModule. Lookups return null on failure,
 * and a missing object can be logged with the window's name.
 */
#include "src/ui/windows/UIController.h"

#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/ui/windows/UIModule.h"

namespace avg {

// Runs doOpen before returning; an empty function is skipped, as calling one would throw.
void UIController::BeforeOpen(const UIArgs&, const std::function<void()>& doOpen) {
  if (doOpen) doOpen();
}

std::string UIController::Text() const { return engine::Format("{0} ({1})", UIName, TypeName()); }

engine::GameObject* UIController::GetControlObject(std::string_view uri, engine::GameObject* findTrans, bool isLog) {
  engine::GameObject* from = findTrans ? findTrans : &Owner();
  // An empty uri means the starting object itself.
  engine::GameObject* found = uri.empty() ? from : from->Find(uri);
  if (!found && isLog) Log::Error("Get UI<{0}> Control Error: {1}", Text(), uri);
  return found;
}

engine::Component* UIController::GetControlComponent(std::string_view typeName, std::string_view uri,
                                                     engine::GameObject* findTrans, bool isLog) {
  engine::GameObject* obj = GetControlObject(uri, findTrans, isLog);
  // Only a missing object is logged here, not a missing component.
  if (!obj) return nullptr;
  return obj->GetComponentByName(typeName);
}

// Depth first, excluding parent: a match inside the first child wins over a second child of that
// name.
engine::GameObject* UIController::DFSFindObject(engine::GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
    engine::GameObject* child = parent->Child(i);
    if (child->Name() == name) return child;
    if (engine::GameObject* deep = DFSFindObject(child, name)) return deep;
  }
  return nullptr;
}

engine::GameObject* UIController::FindSceneObject(std::string_view name) {
  engine::GameObject* found = DFSFindObject(&Owner(), name);
  if (!found) Log::Error("Find GemeObject Error: {0}", name);
  return found;
}

void UIController::OpenWindow(std::string_view uiName, const UIArgs& args) {
  UIModule::Instance().OpenWindow(uiName, args);
}

void UIController::CloseWindow(std::string_view uiName) {
  // Without a name the window closes itself.
  UIModule::Instance().CloseWindow(uiName.empty() ? std::string_view(UIName) : uiName);
}

}  // namespace avg
