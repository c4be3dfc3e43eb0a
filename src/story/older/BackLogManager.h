#pragma once
// The older driver's back-log, a scene component of the older scene: one
// entry per record of the text saves' record list (a shown line, a choice
// made, a jump back), built from the scene's templates under one parent and
// only ever added to. Tapping a line's entry jumps the story back to that
// line through the line's save text.
//
// The parts are found by name under the component's object: the parent
// "parents", the templates "BackLog" (a line: texts "Name" and "content"),
// "backbox" (a jump back), "SelectionsBox" (a choice) and "SelectionsText"
// (one answer inside a choice; its first child marks the chosen one), the
// list "BackLogScroll" and the close button "BtnClose".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/story/older/LoadAndSave.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace avg {

class BackLogManager;

class BackLogUI : public engine::Component {
 public:
  void Start() override;
  // Back to the entry's line (a jump-back record, the scene reloads).
  void SceneBack();
  void ShowText() {}
  void PlayVoice() {}

  engine::Ref<engine::Text> Name;
  engine::Ref<engine::Text> content;
  std::string Voice;
  std::int32_t DoalogID = -1;
  BackLogManager* backLog = nullptr;
  DialogRecordType dialogRecordType = DialogRecordType::Invalid;
  std::int32_t Selections = 0;
};

class BackLogManager : public engine::Component {
 public:
  void Awake() override;
  void Update() override;
  // Entries for the records made since the last call, at local position zero.
  void Init();
  // The same, leaving the entries' local positions as they come.
  void Renovate();
  // Shows the list (with the newest records) at its end; hides it.
  void Show();
  void Hide();

  engine::Ref<engine::GameObject> BackLog;
  engine::Ref<engine::GameObject> parents;
  engine::Ref<engine::GameObject> BackLogUIRef;
  bool ShowFlag = false;
  std::vector<engine::Ref<BackLogUI>> backLogUIs;
  engine::Ref<engine::GameObject> backbox;
  engine::Ref<engine::GameObject> SelectionsBox;
  engine::Ref<engine::GameObject> SelectionsText;
  std::vector<DialogRecord>* GetDialog = nullptr;

 private:
  void Build(bool placeAtZero);
  engine::GameObject* Clone(engine::GameObject* temp, bool placeAtZero);
  int scrollToEnd_ = 0;  // frames until the list is scrolled to its end
};

}  // namespace avg
