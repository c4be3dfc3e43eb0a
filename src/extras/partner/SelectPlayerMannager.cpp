/*
 * Holds the partner panels and the table of transfer script names, and turns a chosen partner id
 * into a script switch on the older story stage. A selected panel writes its id into
 * CurrentPartnerID, and the leaving sweep later passes that id to Enter. The constructor fills in
 * default script names, so LoadFields only lays the template's entries over them.
 */
#include "src/extras/partner/SelectPlayerMannager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/extras/partner/SelectPlayerUIMannager.h"
#include "src/story/older/AVGStage.h"

namespace avg {

SelectPlayerMannager* SelectPlayerMannager::instance = nullptr;

SelectPlayerMannager::SelectPlayerMannager() {
  // Ids start at 1 and the array at 0, so partner 3 gets "partner_3" at index 2.
  for (std::int32_t id = kFirstPartner; id <= kLastPartner; ++id)
    transferScripts[id - kFirstPartner] = "partner_" + std::to_string(id);
  instance = this;
}

SelectPlayerMannager::~SelectPlayerMannager() {
  // A later manager may already have taken over the pointer; the one going away must not clear it
  // then.
  if (instance == this) instance = nullptr;
}

void SelectPlayerMannager::LoadFields(const engine::TemplateFields& fields) {
  ActivePlayerUI.clear();
  for (engine::GameObject* panel : fields.Objects("ActivePlayerUI")) {
    SelectPlayerUIMannager* ui = panel ? panel->GetComponent<SelectPlayerUIMannager>() : nullptr;
    if (!ui) {
      Log::Plain::Error(engine::Format("[SelectPlayerMannager] {0}: a partner panel has no SelectPlayerUIMannager",
                                       Owner().Name()));
      continue;
    }
    ActivePlayerUI.emplace_back(ui);
  }
  const std::vector<std::string> scripts = fields.Strings("transferScripts");
  // An empty entry keeps the default, so the list {"", "x"} changes partner 2 only. Entries past
  // the twelfth are ignored.
  for (std::size_t i = 0; i < scripts.size() && i < transferScripts.size(); ++i)
    if (!scripts[i].empty()) transferScripts[i] = scripts[i];
}

void SelectPlayerMannager::OnCloned(const engine::CloneMap& map) {
  for (auto& panel : ActivePlayerUI) panel = map.Map(panel);
  instance = this;
}

void SelectPlayerMannager::ActiveWhichOne(int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= ActivePlayerUI.size()) return;
  SelectPlayerUIMannager* panel = ActivePlayerUI[n].Get();
  if (!panel) return;
  // With Active already set, ActiveThisPlayer puts Select at 2 instead of counting up from 0.
  panel->Active = true;
  panel->ActiveThisPlayer();
}

std::string SelectPlayerMannager::TransferScript(std::int32_t partnerId) const {
  if (partnerId < kFirstPartner || partnerId > kLastPartner) return {};
  return transferScripts[partnerId - kFirstPartner];
}

void SelectPlayerMannager::Enter(std::int32_t partnerId) {
  const std::string script = TransferScript(partnerId);
  // CurrentPartnerID is 0 until a panel is selected; that id has no script and ends here.
  if (script.empty()) return;
  if (!AVGStage::instance) {
    // Nothing would run the script: say so rather than leave the player on
    // an empty stage without a word.
    Log::Plain::Error(engine::Format(
        "[SelectPlayerMannager] no older story stage runs; the script {0} of partner {1} is not started", script,
        partnerId));
    return;
  }
  Log::Plain::Info(engine::Format("[SelectPlayerMannager] partner {0}: {1}", partnerId, script));
  AVGStage::OnSwitchScript(script, true);
}

}  // namespace avg
