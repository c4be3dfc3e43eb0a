#pragma once
// The partner-selection scene's manager: it knows the partner panels and the
// partner selected last, and hands the chosen partner's transfer script to
// the older story driver.
//
// Template fields: "ActivePlayerUI" (list of objects holding a
// SelectPlayerUIMannager each), "transferScripts" (optional list of twelve
// script names, partner 1 first; by default "partner_1" to "partner_12").
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace avg {

class SelectPlayerUIMannager;

class SelectPlayerMannager : public engine::Component, public engine::TemplateLoadable {
 public:
  static constexpr std::int32_t kFirstPartner = 1;
  static constexpr std::int32_t kLastPartner = 12;

  SelectPlayerMannager();
  ~SelectPlayerMannager() override;

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;

  // Panel n (0-based) of ActivePlayerUI becomes the selected one as if
  // tapped while active; n outside the list does nothing.
  void ActiveWhichOne(int n);
  // For ids 1 to 12: the older driver switches to that partner's transfer
  // script with its call traces cleared. Any other id does nothing.
  void Enter(std::int32_t partnerId);
  // The transfer script of a partner id, empty outside 1-12.
  std::string TransferScript(std::int32_t partnerId) const;

  // The last one created; cleared when that one goes.
  static SelectPlayerMannager* instance;

  std::vector<engine::Ref<SelectPlayerUIMannager>> ActivePlayerUI;
  std::int32_t mRolrName = 0;
  std::int32_t CurrentPartnerID = 0;
  std::array<std::string, kLastPartner> transferScripts;
};

}  // namespace avg
