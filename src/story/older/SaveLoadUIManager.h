#pragma once
// The older driver's save and load panel, a scene component of the older
// scene, and its entries (SaveAndLoadDataUI). The save side offers fifty
// entries; entry k holds slot k-1, the same way for writing and for
// finding a save again. The load side lists the saves found. Tapping an
// entry selects it (its frame pulses) and asks in the confirm box; a
// confirmed load fades the screen to black and then restores the slot.
//
// The parts are found by name under the panel's object: "SaveUI" and
// "LoadUI" (the two sides) with "Saveparents" and "Loadparents" (the
// entries' parents), the entry template "SaveEntryTemp", the confirm box
// "SaveConfirmationbox" with its text "Savetext", its question part
// "ConfirmaOne" (buttons "BtnYes", "BtnNo") and its result part
// "ConfirmaTwo" (button "BtnOk"), the close buttons "BtnClose", and the
// full-screen "mask". An entry's parts: the picture "SaveUI", the frame
// "SelectUI", "NewSaveText" and "SaveDataText" with the texts "SaveID",
// "Time" and "Name".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "src/story/older/LoadAndSave.h"

namespace engine {
class GameObject;
class Image;
struct Sprite;
class Text;
}  // namespace engine

namespace avg {

enum class SaveLoad : std::int32_t { Save = 0, Load = 1 };

class SaveLoadUIManager;

class SaveAndLoadDataUI : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;

  // Selected: the panel's current entry, its frame pulsing.
  void IN();
  void Out();
  // Shows a save's header (or the new-save look for none).
  void Fill(const SavedInfo* info);
  // The entry after a save into it.
  void RefreshSaveSelectThis(const SavedInfo& info);
  // The entry from the saves found, by list position.
  void RefreshSelectThis(int index);
  // Finds its parts among its children.
  void FindParts();

  std::string SaveID;
  std::int32_t Saveid = 0;
  std::string mTimeS;
  std::string Name;
  engine::Ref<engine::Image> SaveUI;
  SaveLoadUIManager* m_saveLoadUIManager = nullptr;
  std::string mTime, mChapter;
  engine::Ref<engine::Image> SelectUI;
  engine::Ref<engine::GameObject> NewSaveText, SaveDataText;
  bool HaveSaveData = false;

 private:
  engine::Tween pulse_;
  void Pulse(bool toClear);
};

class SaveLoadUIManager : public engine::Component {
 public:
  static constexpr int kEntries = LoadAndSave::kListedSlots;
  // The entry number a slot is shown under, and back.
  static constexpr int EntryOfSlot(int slot) { return slot + 1; }
  static constexpr int SlotOfEntry(int entry) { return entry - 1; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  // Shows the side of `state` (building its entries).
  void init(SaveLoad state);
  // Asks about the selected entry in the confirm box.
  void open();
  // The answer yes: a save is written at once; a load is checked.
  void SaveConfirm();
  // Hides the box; after a confirmed load, the fade and the load.
  void Close();
  // Writes the selected entry's slot; false when it could not be written.
  bool Save();
  void Load();
  // The entry's picture by the save's player text.
  void initImage(engine::Image* picture, std::string_view player);
  void Refresh();
  // Opens the panel on one side; hides it.
  void Show(SaveLoad state);
  void Hide();
  // An entry was tapped.
  void Choose(SaveAndLoadDataUI* entry);

  std::vector<std::shared_ptr<engine::Sprite>> SL_Sprites;
  engine::Ref<engine::GameObject> m_gameObject;
  engine::Ref<engine::GameObject> SaveUI, LoadUI;
  engine::Ref<engine::GameObject> Saveparents, Loadparents;
  std::vector<engine::Ref<SaveAndLoadDataUI>> Saveinfo, Loadinfo;
  engine::Ref<engine::GameObject> SaveConfirmationbox;
  engine::Ref<engine::Text> Savetext;
  engine::Ref<engine::GameObject> ConfirmaOne, ConfirmaTwo;
  SaveAndLoadDataUI* CurrentData = nullptr;
  engine::Ref<engine::Image> mask;
  SaveLoad saveLoadState = SaveLoad::Save;

  // The open panel of the running scene, if any.
  static SaveLoadUIManager* Open();

 private:
  void FindParts();
  SaveAndLoadDataUI* AddEntry(engine::GameObject* parent, int slot);
  bool built_ = false;  // the fifty save entries
  bool shown_ = false;  // a side was shown
  bool loadChecked_ = false;  // the confirmed load was read and found sound
  bool loading_ = false;
};

}  // namespace avg
