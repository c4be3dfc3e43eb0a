/*
 * Runs the save and load panel from the tapped entry to the written or restored slot. Show opens a
 * side and init fills it from the headers on the disk; a tap goes through Choose, IN and open to
 * the question, and the answer through SaveConfirm to the result text. A save is written in
 * SaveConfirm, while a load is only checked there and starts in Close, after the result is
 * acknowledged. CurrentData is the entry all these steps act on, loadChecked_ lets Close go on to
 * the load, and loading_ blocks taps and hiding meanwhile.
 */
#include "src/story/older/SaveLoadUIManager.h"

#include <algorithm>
#include <map>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/tween/WidgetTweens.h"
#include "src/core/Log.h"

namespace avg {

namespace {

// Set by Show and dropped by Hide. A panel that only Start filled is not recorded here.
SaveLoadUIManager* g_open = nullptr;

// One half of the pulse: out and back in takes 1.4 seconds.
constexpr float kPulseSeconds = 0.7f;
constexpr float kFadeSeconds = 2.0f;

// A missing root, object or text is passed over silently, whereas Bind logs a missing button.
void SetText(engine::GameObject* root, std::string_view name, std::string_view text) {
  engine::GameObject* obj = root ? root->FindDeep(name) : nullptr;
  if (auto* t = obj ? obj->GetComponent<engine::Text>() : nullptr) t->SetText(std::string(text));
}

void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

// Runs `fn` when the named button under `root` is tapped.
template <typename Fn>
void Bind(engine::GameObject* root, std::string_view name, Fn fn) {
  engine::GameObject* obj = root ? root->FindDeep(name) : nullptr;
  auto* button = obj ? obj->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    Log::Error("SaveLoadUIManager: no button \"{0}\"", name);
    return;
  }
  button->OnClick().AddListener(std::move(fn));
}

// Player "Mira" and chapter "3" give "Mira  第3章节"; a key the header lacks leaves its place empty.
std::string NameLine(const SavedInfo& info) {
  return info.Get("player_string").value_or("") + "  第" + info.Get("chapter_string").value_or("") + "章节";
}

}  // namespace

// ---- one entry -----------------------------------------------------------------

void SaveAndLoadDataUI::FindParts() {
  // The search starts at the entry itself because its picture has the same name, "SaveUI", as the
  // panel's save side.
  engine::GameObject& self = Owner();
  if (engine::GameObject* o = self.FindDeep("SaveUI")) SaveUI = engine::Ref<engine::Image>(o->GetComponent<engine::Image>());
  if (engine::GameObject* o = self.FindDeep("SelectUI")) SelectUI = engine::Ref<engine::Image>(o->GetComponent<engine::Image>());
  NewSaveText = self.FindDeep("NewSaveText");
  SaveDataText = self.FindDeep("SaveDataText");
}

void SaveAndLoadDataUI::Start() {
  // AddEntry has already set the pointer for the entries it makes; only others look for the panel
  // among their parents.
  if (!m_saveLoadUIManager) m_saveLoadUIManager = Owner().GetComponentInParent<SaveLoadUIManager>();
}

void SaveAndLoadDataUI::OnDestroy() {
  if (pulse_.IsActive()) pulse_.Kill();
}

// Each half starts the opposite one when it completes, so the frame fades out and in without end.
// `pulse_` is replaced every time and so names the half now running, which is the one to kill.
void SaveAndLoadDataUI::Pulse(bool toClear) {
  engine::Image* frame = SelectUI.Get();
  if (!frame) return;
  engine::Ref<SaveAndLoadDataUI> self(this);
  pulse_ = engine::WidgetTweens::Color(frame, toClear ? engine::Color(1, 1, 1, 0) : engine::Color::White(), kPulseSeconds)
               .SetUpdate(true)
               .OnComplete([self, toClear] {
                 if (SaveAndLoadDataUI* e = self.Get()) e->Pulse(!toClear);
               });
}

void SaveAndLoadDataUI::IN() {
  if (m_saveLoadUIManager) {
    // The entry selected before is switched off first, so one frame pulses at a time. Tapping the
    // same entry again skips this and only restarts its pulse.
    if (m_saveLoadUIManager->CurrentData && m_saveLoadUIManager->CurrentData != this) m_saveLoadUIManager->CurrentData->Out();
    m_saveLoadUIManager->CurrentData = this;
  }
  engine::Image* frame = SelectUI.Get();
  if (!frame) return;
  // Without the kill two chains would run on one frame, and `pulse_` could stop only the newer
  // one.
  if (pulse_.IsActive()) pulse_.Kill();
  frame->SetColor(engine::Color::White());
  frame->Owner().SetActive(true);
  Pulse(true);
}

void SaveAndLoadDataUI::Out() {
  if (pulse_.IsActive()) pulse_.Kill();
  if (engine::Image* frame = SelectUI.Get()) frame->Owner().SetActive(false);
}

// With no header only the flag and the two looks change; the stored strings keep their old values.
void SaveAndLoadDataUI::Fill(const SavedInfo* info) {
  HaveSaveData = info != nullptr;
  SetActive(NewSaveText, !HaveSaveData);
  SetActive(SaveDataText, HaveSaveData);
  if (!info) return;
  mTimeS = info->Get("time_string").value_or("");
  // Uses Saveid, so that must be set before Fill is called: slot 4 reads "Save Data 5".
  SaveID = "Save Data " + std::to_string(SaveLoadUIManager::EntryOfSlot(Saveid));
  Name = NameLine(*info);
  engine::GameObject* data = SaveDataText.Get();
  SetText(data, "SaveID", SaveID);
  SetText(data, "Time", mTimeS);
  SetText(data, "Name", Name);
  if (m_saveLoadUIManager) m_saveLoadUIManager->initImage(SaveUI.Get(), info->Get("player_string").value_or(""));
}

void SaveAndLoadDataUI::RefreshSaveSelectThis(const SavedInfo& info) { Fill(&info); }

// `index` counts the saves found, not the slots: with saves in slots 0, 3 and 7, index 1 makes
// this the entry of slot 3. An index outside the list changes nothing.
void SaveAndLoadDataUI::RefreshSelectThis(int index) {
  const std::vector<SavedInfo> all = LoadAndSave::GetAllInfo();
  if (index < 0 || index >= static_cast<int>(all.size())) return;
  Saveid = all[static_cast<std::size_t>(index)].solt;
  Fill(&all[static_cast<std::size_t>(index)]);
}

// ---- the panel -----------------------------------------------------------------

SaveLoadUIManager* SaveLoadUIManager::Open() { return g_open; }

void SaveLoadUIManager::FindParts() {
  engine::GameObject& self = Owner();
  SaveUI = self.FindDeep("SaveUI");
  LoadUI = self.FindDeep("LoadUI");
  Saveparents = self.FindDeep("Saveparents");
  Loadparents = self.FindDeep("Loadparents");
  m_gameObject = self.FindDeep("SaveEntryTemp");
  SaveConfirmationbox = self.FindDeep("SaveConfirmationbox");
  if (engine::GameObject* o = self.FindDeep("Savetext")) Savetext = engine::Ref<engine::Text>(o->GetComponent<engine::Text>());
  ConfirmaOne = self.FindDeep("ConfirmaOne");
  ConfirmaTwo = self.FindDeep("ConfirmaTwo");
  if (engine::GameObject* o = self.FindDeep("mask")) mask = engine::Ref<engine::Image>(o->GetComponent<engine::Image>());
}

void SaveLoadUIManager::Awake() {
  FindParts();
  engine::GameObject* self = &Owner();
  engine::Ref<SaveLoadUIManager> ref(this);
  Bind(self, "BtnYes", [ref] {
    if (auto* p = ref.Get()) p->SaveConfirm();
  });
  Bind(self, "BtnNo", [ref] {
    // Only the box goes; the entry stays selected and keeps pulsing.
    if (auto* p = ref.Get()) SetActive(p->SaveConfirmationbox, false);
  });
  Bind(self, "BtnOk", [ref] {
    if (auto* p = ref.Get()) p->Close();
  });
  // Each side has a button of this name, so each is searched by itself.
  for (engine::GameObject* side : {SaveUI.Get(), LoadUI.Get()})
    Bind(side, "BtnClose", [ref] {
      if (auto* p = ref.Get()) p->Hide();
    });
}

void SaveLoadUIManager::OnEnable() {
  // Keeps the full-screen mask from covering a panel that has just been enabled.
  if (engine::Image* m = mask.Get()) m->Owner().SetActive(false);
}

void SaveLoadUIManager::Start() {
  // Show may have run before Start; without the test a panel opened on its load side would jump to
  // the save side.
  if (!shown_) init(SaveLoad::Save);
}

void SaveLoadUIManager::Update() {
  if (g_open == this && !Owner().ActiveInHierarchy()) g_open = nullptr;
}

// Clones the template for one slot and returns the entry, or null when the template or parent is
// missing. The entry begins with the new-save look; a caller that has a header fills it again.
SaveAndLoadDataUI* SaveLoadUIManager::AddEntry(engine::GameObject* parent, int slot) {
  engine::GameObject* temp = m_gameObject.Get();
  if (!temp || !parent) {
    Log::Error("SaveLoadUIManager: the entry template or its parent is missing");
    return nullptr;
  }
  engine::GameObject* clone = engine::GameObject::Instantiate(*temp, parent);
  clone->SetName("Entry" + std::to_string(EntryOfSlot(slot)));
  clone->SetLocalPosition({0, 0, 0});
  SaveAndLoadDataUI* entry = clone->GetComponent<SaveAndLoadDataUI>();
  if (!entry) entry = clone->AddComponent<SaveAndLoadDataUI>();
  entry->FindParts();
  // Panel and slot are set before Fill, which reads both once there is a header.
  entry->m_saveLoadUIManager = this;
  entry->Saveid = slot;
  entry->Fill(nullptr);
  if (auto* button = clone->GetComponent<engine::Button>()) {
    // Load entries are destroyed whenever their side is rebuilt, so the listener tests both refs.
    engine::Ref<SaveAndLoadDataUI> ref(entry);
    engine::Ref<SaveLoadUIManager> panel(this);
    button->OnClick().AddListener([ref, panel] {
      if (SaveLoadUIManager* p = panel.Get())
        if (SaveAndLoadDataUI* e = ref.Get()) p->Choose(e);
    });
  }
  clone->SetActive(true);
  return entry;
}

void SaveLoadUIManager::init(SaveLoad state) {
  saveLoadState = state;
  shown_ = true;
  SetActive(SaveUI, state == SaveLoad::Save);
  SetActive(LoadUI, state == SaveLoad::Load);
  SetActive(SaveConfirmationbox, false);
  // CurrentData is a plain pointer and may name a load entry destroyed below, so it is let go
  // first.
  if (CurrentData) CurrentData->Out();
  CurrentData = nullptr;
  const std::vector<SavedInfo> found = LoadAndSave::GetAllInfo();
  if (state == SaveLoad::Save) {
    // The fifty save entries, slots 0 to 49, are made once and afterwards only refilled.
    if (!built_) {
      built_ = true;
      for (int slot = SlotOfEntry(1); slot <= SlotOfEntry(kEntries); ++slot)
        if (SaveAndLoadDataUI* e = AddEntry(Saveparents.Get(), slot)) Saveinfo.emplace_back(e);
    }
    for (const engine::Ref<SaveAndLoadDataUI>& ref : Saveinfo) {
      SaveAndLoadDataUI* e = ref.Get();
      if (!e) continue;
      // Matched by slot, since `found` skips empty ones: with saves in slots 0 and 3, entries 1
      // and 4 show data and the rest the new-save look.
      auto it = std::find_if(found.begin(), found.end(), [e](const SavedInfo& i) { return i.solt == e->Saveid; });
      e->Fill(it == found.end() ? nullptr : &*it);
    }
    return;
  }
  // The list is made again from what is on the disk now: a save made since
  // the last look may sit between two listed ones.
  for (const engine::Ref<SaveAndLoadDataUI>& ref : Loadinfo)
    if (SaveAndLoadDataUI* e = ref.Get()) engine::GameObject::DestroyImmediate(&e->Owner());
  Loadinfo.clear();
  for (const SavedInfo& info : found) {
    SaveAndLoadDataUI* e = AddEntry(Loadparents.Get(), info.solt);
    if (!e) continue;
    e->Fill(&info);
    Loadinfo.emplace_back(e);
  }
}

void SaveLoadUIManager::Show(SaveLoad state) {
  Owner().SetActive(true);
  g_open = this;
  loadChecked_ = false;
  init(state);
}

void SaveLoadUIManager::Hide() {
  // loading_ returns to false only when a load fails, so the panel stays up through the fade and
  // after an accepted load.
  if (loading_) return;
  if (CurrentData) CurrentData->Out();
  CurrentData = nullptr;
  if (g_open == this) g_open = nullptr;
  Owner().SetActive(false);
}

void SaveLoadUIManager::Choose(SaveAndLoadDataUI* entry) {
  if (loading_ || !entry) return;
  entry->IN();
  open();
}

void SaveLoadUIManager::open() {
  if (!CurrentData) return;
  std::string question;
  if (saveLoadState == SaveLoad::Load)
    question = "确认要载入此保存资料吗？";
  else
    question = CurrentData->HaveSaveData ? "确认要覆盖资料吗？" : "确认要保存资料吗？";
  if (engine::Text* t = Savetext.Get()) t->SetText(question);
  // A check holds for one entry only: tapping another before the result is closed must not let
  // Close load it unchecked.
  loadChecked_ = false;
  SetActive(SaveConfirmationbox, true);
  SetActive(ConfirmaOne, true);
  SetActive(ConfirmaTwo, false);
}

void SaveLoadUIManager::SaveConfirm() {
  if (!CurrentData) return;
  SetActive(ConfirmaOne, false);
  SetActive(ConfirmaTwo, true);
  std::string result;
  if (saveLoadState == SaveLoad::Load) {
    // Read before the fade: a damaged save is refused here, and the story
    // plays on.
    loadChecked_ = LoadAndSave::CheckSlot(CurrentData->Saveid);
    result = loadChecked_ ? "已载入。" : LoadAndSave::LastError();
  } else {
    const bool saved = Save();
    result = saved ? "已保存。" : LoadAndSave::LastError();
  }
  if (engine::Text* t = Savetext.Get()) t->SetText(result);
}

bool SaveLoadUIManager::Save() {
  if (!CurrentData) return false;
  const std::optional<SavedInfo> info = LoadAndSave::Save(CurrentData->Saveid);
  // Also sets HaveSaveData, so the next tap on this entry asks about overwriting.
  if (info) CurrentData->RefreshSaveSelectThis(*info);
  return info.has_value();
}

void SaveLoadUIManager::Close() {
  SetActive(SaveConfirmationbox, false);
  // The result button serves both sides, so a finished save or a refused load stops at hiding the
  // box.
  if (saveLoadState == SaveLoad::Load && loadChecked_) Load();
}

void SaveLoadUIManager::Load() {
  if (!CurrentData) return;
  engine::Image* m = mask.Get();
  // Copied now, so the end of the fade does not depend on the selection.
  const int slot = CurrentData->Saveid;
  loading_ = true;
  auto load = [ref = engine::Ref<SaveLoadUIManager>(this), slot] {
    if (!LoadAndSave::Load(slot)) {
      // Changed on the disk since it was checked: the screen comes back.
      if (SaveLoadUIManager* p = ref.Get()) {
        // Without this reset the panel could be neither hidden nor tapped again.
        p->loading_ = false;
        if (engine::Image* mk = p->mask.Get()) mk->Owner().SetActive(false);
        if (engine::Text* t = p->Savetext.Get()) t->SetText(LoadAndSave::LastError());
        SetActive(p->SaveConfirmationbox, true);
        SetActive(p->ConfirmaOne, false);
        SetActive(p->ConfirmaTwo, true);
        // The result button now just closes the box instead of trying the load again.
        p->loadChecked_ = false;
      }
    }
  };
  // With no mask there is no fade to wait for, and the load runs at once.
  if (!m) {
    load();
    return;
  }
  m->SetColor(engine::Color(0, 0, 0, 0));
  m->Owner().SetActive(true);
  engine::WidgetTweens::Color(m, engine::Color::Black(), kFadeSeconds).SetUpdate(true).OnComplete(load);
}

void SaveLoadUIManager::initImage(engine::Image* picture, std::string_view player) {
  // The player texts the older stories use and the picture each shows.
  static const std::map<std::string, int, std::less<>> table = {
      {"序章", 0},  {"Zub", 1},  {"Vosh", 2}, {"Garv", 3},  {"Mira", 4},  {"Tolv", 5}, {"Qirn", 6},
      {"Lusk", 7}, {"Wesp", 8}, {"Vyx", 9},  {"Cuve", 10}, {"Fenk", 10}, {"Jom", 9},  {"Qox", 8},
  };
  // An unknown player, or a number past the end of SL_Sprites, leaves the picture as it was;
  // "Fenk" gives 10 and so needs at least eleven sprites.
  if (!picture) return;
  auto it = table.find(player);
  if (it == table.end() || it->second >= static_cast<int>(SL_Sprites.size())) return;
  picture->SetSprite(SL_Sprites[static_cast<std::size_t>(it->second)]);
}

// Adds an entry for the selected slot at the end of the load side if its save is found; the next
// init of that side lists everything again in slot order.
void SaveLoadUIManager::Refresh() {
  if (!CurrentData) return;
  for (const SavedInfo& info : LoadAndSave::GetAllInfo())
    if (info.solt == CurrentData->Saveid)
      if (SaveAndLoadDataUI* e = AddEntry(Loadparents.Get(), info.solt)) {
        e->Fill(&info);
        Loadinfo.emplace_back(e);
      }
}

}  // namespace avg
