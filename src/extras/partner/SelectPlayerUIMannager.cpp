/*
 * Counts taps on a partner panel and decides when a tap selects and when it opens the confirm
 * window. The button's listener runs OnTap, which first lets ActiveThisPlayer update the count,
 * the looks and the manager's CurrentPartnerID, then lets ConfirmSelect judge the count. The order
 * matters, because ConfirmSelect reads the Select value that ActiveThisPlayer has just set.
 * Selecting one panel also resets the panels it refers to, which keeps the selection exclusive
 * among them.
 */
#include "src/extras/partner/SelectPlayerUIMannager.h"

#include <initializer_list>

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/extras/partner/ConfirmSelectPlayerAnim.h"
#include "src/extras/partner/SelectPlayerMannager.h"

namespace avg {

namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (engine::GameObject* o = obj.Get()) o->SetActive(shown);
}

// Puts a panel back to untapped, so its next tap gives Select 1 and only selects it. An empty
// reference is skipped, since a panel need not have two neighbours.
void Clear(const engine::Ref<SelectPlayerUIMannager>& panel) {
  if (SelectPlayerUIMannager* p = panel.Get()) {
    p->Select = 0;
    p->Active = false;
  }
}

}  // namespace

void SelectPlayerUIMannager::LoadFields(const engine::TemplateFields& fields) {
  SelectPlayer = fields.Object("SelectPlayer");
  UnselectedPlayerone = fields.Object("UnselectedPlayerone");
  UnselectedPlayertwo = fields.Object("UnselectedPlayertwo");
  if (engine::GameObject* o = fields.Object("UnselectedPlone")) UnselectedPlone = o->GetComponent<SelectPlayerUIMannager>();
  if (engine::GameObject* o = fields.Object("UnselectedPltwo")) UnselectedPltwo = o->GetComponent<SelectPlayerUIMannager>();
  CsPlayerAnim = fields.ComponentRef<ConfirmSelectPlayerAnim>("CsPlayerAnim");
  MrolrName = fields.Int("MrolrName", MrolrName);
  Onclock = fields.Object("Onclock");
}

void SelectPlayerUIMannager::OnCloned(const engine::CloneMap& map) {
  SelectPlayer = map.Map(SelectPlayer);
  UnselectedPlayerone = map.Map(UnselectedPlayerone);
  UnselectedPlayertwo = map.Map(UnselectedPlayertwo);
  UnselectedPlone = map.Map(UnselectedPlone);
  UnselectedPltwo = map.Map(UnselectedPltwo);
  selectPlayerMannager = map.Map(selectPlayerMannager);
  CsPlayerAnim = map.Map(CsPlayerAnim);
  Onclock = map.Map(Onclock);
}

void SelectPlayerUIMannager::Awake() {
  engine::Button* button = Owner().GetComponent<engine::Button>();
  if (!button) return;
  // The listener holds a Ref and checks it on each click, so a click after the panel is gone does
  // nothing.
  engine::Ref<SelectPlayerUIMannager> self(this);
  button->OnClick().AddListener([self] {
    if (SelectPlayerUIMannager* panel = self.Get()) panel->OnTap();
  });
}

void SelectPlayerUIMannager::Start() { FindManager(); }

// Looks upward from the parent and keeps the result. ActiveThisPlayer calls this too, because a
// panel can be selected before its Start has run.
void SelectPlayerUIMannager::FindManager() {
  if (selectPlayerMannager.Get()) return;
  if (engine::GameObject* parent = Owner().Parent())
    selectPlayerMannager = parent->GetComponentInParent<SelectPlayerMannager>();
}

void SelectPlayerUIMannager::OnTap() {
  ActiveThisPlayer();
  ConfirmSelect();
}

void SelectPlayerUIMannager::ActiveThisPlayer() {
  // First tap on a fresh panel: Active is false, Select goes from 0 to 1 and ConfirmSelect stops.
  // Second tap: Active is true, Select becomes 2 and the window opens. ConfirmSelect then sets
  // Select to 0 but leaves Active on, so one further tap gives 2 again and reopens the window.
  Select = Active ? 2 : Select + 1;
  FindManager();
  if (SelectPlayerMannager* manager = selectPlayerMannager.Get()) manager->CurrentPartnerID = MrolrName;
  Show(SelectPlayer, true);
  Show(UnselectedPlayerone, false);
  Show(UnselectedPlayertwo, false);
  Active = true;
  Clear(UnselectedPlone);
  Clear(UnselectedPltwo);
  if (MrolrName == 3 || MrolrName == 6 || MrolrName == 8) ReadCompletionMarks();
}

// For partner 3 either key set to 1 counts as done; for 6 and 8 only the second key does. A
// missing key reads as 0, not done.
void SelectPlayerUIMannager::ReadCompletionMarks() {
  bool done = engine::PlayerPrefs::GetInt(kSecondStoryDone, 0) == 1;
  if (MrolrName == 3) done = done || engine::PlayerPrefs::GetInt(kFirstStoryDone, 0) == 1;
  if (done) {
    Show(Onclock, true);
    return;
  }
  UnLock = true;
  Show(Onclock, false);
}

void SelectPlayerUIMannager::ConfirmSelect() {
  if (!UnLock || Select <= 1) return;
  if (ConfirmSelectPlayerAnim* window = CsPlayerAnim.Get()) window->UIWindowAnim();
  Select = 0;
}

void SelectPlayerUIMannager::initialActive() {
  // Set before the call so that Select becomes 2: the player's first tap on this preselected panel
  // already opens the window.
  Active = true;
  ActiveThisPlayer();
}

void SelectPlayerUIMannager::init() {
  Select = 0;
  Active = false;
}

}  // namespace avg
