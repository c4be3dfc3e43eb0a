/*
 * Drives the older scene's menu list and hands its choices on to the save panel and the back-log.
 * Start looks everything up once and binds the buttons, and the handlers then use the stored refs,
 * testing each one. A panel or back-log that was not found therefore leaves its button with
 * nothing to do but close the list.
 */
#include "src/story/older/OlderMenu.h"

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "src/core/Log.h"
#include "src/story/older/BackLogManager.h"
#include "src/story/older/SaveLoadUIManager.h"
#include "src/ui/AvgInput.h"

namespace avg {

namespace {

// Climbs to the topmost parent and searches down from there, so only components under the same
// root object as `self` are found.
template <typename T>
T* FindInScene(const engine::GameObject& self) {
  const engine::GameObject* root = &self;
  while (root->Parent()) root = root->Parent();
  return root->GetComponentInChildren<T>(true);
}

}  // namespace

void OlderMenu::Find() {
  list_ = Owner().FindDeep("MenuList");
  panel_ = engine::Ref<SaveLoadUIManager>(FindInScene<SaveLoadUIManager>(Owner()));
  backLog_ = engine::Ref<BackLogManager>(FindInScene<BackLogManager>(Owner()));
}

void OlderMenu::Start() {
  Find();
  engine::Ref<OlderMenu> ref(this);
  auto bind = [&](const char* name, void (OlderMenu::*fn)()) {
    engine::GameObject* obj = Owner().FindDeep(name);
    auto* button = obj ? obj->GetComponent<engine::Button>() : nullptr;
    if (!button) {
      Log::Error("OlderMenu: no button \"{0}\"", name);
      return;
    }
    // The listener holds a Ref, not `this`, so a tap that comes after the menu is gone does
    // nothing.
    button->OnClick().AddListener([ref, fn] {
      if (OlderMenu* m = ref.Get()) (m->*fn)();
    });
  };
  bind("BtnMenu", &OlderMenu::Toggle);
  bind("BtnSave", &OlderMenu::OpenSave);
  bind("BtnLoad", &OlderMenu::OpenLoad);
  bind("BtnBackLog", &OlderMenu::OpenBackLog);
  if (engine::GameObject* l = list_.Get()) l->SetActive(false);
}

void OlderMenu::Update() {
  if (!AvgInput::GetKeyDown(engine::KeyCode::Escape)) return;
  SaveLoadUIManager* panel = panel_.Get();
  BackLogManager* backLog = backLog_.Get();
  // One press closes one thing, the panel before the back-log. While a load is running Hide
  // refuses, and the press is then used up without toggling the list.
  if (panel && panel->Owner().ActiveSelf())
    panel->Hide();
  else if (backLog && backLog->Owner().ActiveSelf())
    backLog->Hide();
  else
    Toggle();
}

void OlderMenu::Toggle() {
  if (engine::GameObject* l = list_.Get()) l->SetActive(!l->ActiveSelf());
}

void OlderMenu::OpenSave() {
  if (engine::GameObject* l = list_.Get()) l->SetActive(false);
  if (SaveLoadUIManager* p = panel_.Get()) p->Show(SaveLoad::Save);
}

void OlderMenu::OpenLoad() {
  if (engine::GameObject* l = list_.Get()) l->SetActive(false);
  if (SaveLoadUIManager* p = panel_.Get()) p->Show(SaveLoad::Load);
}

void OlderMenu::OpenBackLog() {
  if (engine::GameObject* l = list_.Get()) l->SetActive(false);
  if (BackLogManager* b = backLog_.Get()) b->Show();
}

}  // namespace avg
