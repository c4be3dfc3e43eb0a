#pragma once
// One partner panel of the partner-selection scene. A tap selects it (its
// selected look shows, the other panels' looks hide and their tap counts
// clear); a second tap on the selected panel opens the confirm window.
//
// Template fields: "SelectPlayer" (this panel's selected look),
// "UnselectedPlayerone", "UnselectedPlayertwo" (the looks hidden when this
// panel is selected: the other panels' selected looks), "UnselectedPlone",
// "UnselectedPltwo" (the other panels, objects with a SelectPlayerUIMannager;
// either may be left out), "CsPlayerAnim" (the confirm window's
// ConfirmSelectPlayerAnim), "MrolrName" (the partner id), "Onclock" (the mark
// shown once the partner's story is complete). A Button on the panel's own
// object taps it.
#include <cstdint>
#include <string_view>

#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace avg {

class ConfirmSelectPlayerAnim;
class SelectPlayerMannager;

class SelectPlayerUIMannager : public engine::Component, public engine::TemplateLoadable {
 public:
  // The preference keys (integers, 1 once done) of the completion marks
  // read for partners 3 (both), 6 and 8 (the second).
  static constexpr std::string_view kFirstStoryDone = "partner_story_done_1";
  static constexpr std::string_view kSecondStoryDone = "partner_story_done_2";

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Awake() override;
  void Start() override;

  // A tap: see the top.
  void ActiveThisPlayer();
  // The second tap on the selected panel opens the confirm window.
  void ConfirmSelect();
  void initialActive();
  void init();
  // What the panel's button does: select, then confirm when tapped again.
  void OnTap();

  engine::Ref<engine::GameObject> SelectPlayer, UnselectedPlayerone, UnselectedPlayertwo;
  engine::Ref<SelectPlayerUIMannager> UnselectedPlone, UnselectedPltwo;
  engine::Ref<SelectPlayerMannager> selectPlayerMannager;
  engine::Ref<ConfirmSelectPlayerAnim> CsPlayerAnim;
  std::int32_t Select = 0;
  bool Active = false;
  std::int32_t MrolrName = 0;
  engine::Ref<engine::GameObject> Onclock;
  bool UnLock = true;

 private:
  void FindManager();
  void ReadCompletionMarks();
};

}  // namespace avg
