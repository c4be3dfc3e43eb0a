/*
 * Turns the saved dialog records into list entries, one slot per record in record order. Build
 * only appends, starting where the last run stopped, and Show calls it each time the panel opens.
 * A dialogue entry remembers its record index, and clicking it hands that index to LoadAndSave to
 * return to the line.
 */
#include "src/story/older/BackLogManager.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"

namespace avg {

void BackLogUI::Start() {
  // A manager assigned beforehand is kept; the parents are searched only when there is none.
  if (!backLog) backLog = Owner().GetComponentInParent<BackLogManager>();
}

void BackLogUI::SceneBack() {
  // Selection and playback entries carry no line to return to, so the call does nothing for them.
  if (dialogRecordType != DialogRecordType::Dialogue) return;
  if (!LoadAndSave::LoadDialogRecord(DoalogID)) Log::Error("BackLogUI: the line {0} cannot be returned to", DoalogID);
}

void BackLogManager::Awake() {
  engine::GameObject& self = Owner();
  BackLog = self.FindDeep("BackLog");
  parents = self.FindDeep("parents");
  backbox = self.FindDeep("backbox");
  SelectionsBox = self.FindDeep("SelectionsBox");
  SelectionsText = self.FindDeep("SelectionsText");
  if (engine::GameObject* close = self.FindDeep("BtnClose"))
    if (auto* button = close->GetComponent<engine::Button>()) {
      engine::Ref<BackLogManager> ref(this);
      // The listener looks the manager up through the Ref at the moment of the click instead of
      // capturing a raw pointer.
      button->OnClick().AddListener([ref] {
        if (BackLogManager* m = ref.Get()) m->Hide();
      });
    }
}

// Init moves new entries to the parent's origin, while Renovate leaves them where the template
// puts them.
void BackLogManager::Init() { Build(true); }
void BackLogManager::Renovate() { Build(false); }

engine::GameObject* BackLogManager::Clone(engine::GameObject* temp, bool placeAtZero) {
  engine::GameObject* parent = parents.Get();
  if (!temp || !parent) {
    Log::Error("BackLogManager: a template or the entries' parent is missing");
    return nullptr;
  }
  engine::GameObject* clone = engine::GameObject::Instantiate(*temp, parent);
  if (placeAtZero) clone->SetLocalPosition({0, 0, 0});
  return clone;
}

void BackLogManager::Build(bool placeAtZero) {
  GetDialog = &LoadAndSave::GetDialogRecords();
  const std::vector<DialogRecord>& records = *GetDialog;
  // With 5 slots filled and 8 records, only records 5, 6 and 7 are built; entries already standing
  // are not refreshed.
  for (std::size_t i = backLogUIs.size(); i < records.size(); ++i) {
    const DialogRecord& r = records[i];
    engine::GameObject* entry = nullptr;
    switch (r.type) {
      case DialogRecordType::Playback:
        entry = Clone(backbox.Get(), placeAtZero);
        if (entry) entry->SetActive(true);
        break;
      case DialogRecordType::Selection: {
        entry = Clone(SelectionsBox.Get(), placeAtZero);
        if (!entry) break;
        BackLogUI* ui = entry->GetComponentInChildren<BackLogUI>(true);
        if (ui) {
          ui->Selections = r.chosen;
          ui->dialogRecordType = r.type;
          ui->DoalogID = static_cast<std::int32_t>(i);
        }
        entry->SetActive(true);
        // The answers go into the entry's own answer row (the template's
        // parent there), else under the entry.
        engine::GameObject* temp = SelectionsText.Get();
        engine::GameObject* row = entry->FindDeep("Answers");
        for (std::size_t j = 0; temp && j < r.selection.size(); ++j) {
          engine::GameObject* answer = engine::GameObject::Instantiate(*temp, row ? row : entry);
          if (auto* t = answer->GetComponent<engine::Text>()) t->SetText(r.selection[j]);
          // The answer's first child marks the choice: with chosen at 1, only the second answer
          // shows it, and an index outside the list leaves every mark off.
          if (answer->ChildCount() > 0) answer->Child(0)->SetActive(static_cast<int>(j) == r.chosen);
          answer->SetActive(true);
        }
        break;
      }
      case DialogRecordType::Dialogue: {
        entry = Clone(BackLog.Get(), placeAtZero);
        if (!entry) break;
        entry->SetActive(true);
        BackLogUI* ui = entry->GetComponentInChildren<BackLogUI>(true);
        // A template without the component gets one here, so the lines below can rely on ui.
        if (!ui) ui = entry->AddComponent<BackLogUI>();
        if (engine::GameObject* n = entry->FindDeep("Name")) ui->Name = engine::Ref<engine::Text>(n->GetComponent<engine::Text>());
        if (engine::GameObject* c = entry->FindDeep("content"))
          ui->content = engine::Ref<engine::Text>(c->GetComponent<engine::Text>());
        if (engine::Text* t = ui->Name.Get()) t->SetText(r.name);
        if (engine::Text* t = ui->content.Get()) t->SetText(r.content);
        ui->Voice = r.voice;
        ui->dialogRecordType = r.type;
        // This index is what SceneBack passes on, so slots and records must stay in step.
        ui->DoalogID = static_cast<std::int32_t>(i);
        if (auto* button = entry->GetComponent<engine::Button>()) {
          engine::Ref<BackLogUI> ref(ui);
          button->OnClick().AddListener([ref] {
            if (BackLogUI* u = ref.Get()) u->SceneBack();
          });
        }
        break;
      }
      case DialogRecordType::Invalid: break;
    }
    if (entry) entry->SetName("Record" + std::to_string(i));
    // One slot per record keeps "built so far" the record count; an
    // invalid record holds its slot without an entry.
    BackLogUI* ui = entry ? entry->GetComponentInChildren<BackLogUI>(true) : nullptr;
    backLogUIs.emplace_back(ui);
  }
}

void BackLogManager::Show() {
  Owner().SetActive(true);
  Renovate();
  // The first Update lowers this to 1 and returns, the second reaches 0 and scrolls, and later
  // ones stop at once. Showing the panel again restarts the count.
  scrollToEnd_ = 2;
}

void BackLogManager::Update() {
  // Once the list has laid the new entries out (the frame after they came).
  if (scrollToEnd_ <= 0 || --scrollToEnd_ > 0) return;
  if (engine::GameObject* list = Owner().FindDeep("BackLogScroll"))
    if (auto* scroll = list->GetComponent<engine::ScrollRect>()) scroll->SetVerticalNormalizedPosition(0);
}

void BackLogManager::Hide() { Owner().SetActive(false); }

}  // namespace avg
