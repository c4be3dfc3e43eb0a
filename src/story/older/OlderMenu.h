#pragma once
// The older scene's own menu: the key Escape or the button "BtnMenu" opens
// and closes the list "MenuList" with "BtnSave" and "BtnLoad" (the save
// panel on its save or load side) and "BtnBackLog" (the back-log). Escape
// closes an open panel or back-log first. The panel and the back-log are
// found by their components in the same scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace avg {

class BackLogManager;
class SaveLoadUIManager;

class OlderMenu : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  void Toggle();
  void OpenSave();
  void OpenLoad();
  void OpenBackLog();

 private:
  void Find();
  engine::Ref<engine::GameObject> list_;
  engine::Ref<SaveLoadUIManager> panel_;
  engine::Ref<BackLogManager> backLog_;
};

}  // namespace avg
