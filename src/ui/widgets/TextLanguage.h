#pragma once
// TextLanguage: when it comes to life, the label on its object shows the
// translation of LanguageId. CxI18NHelper: when it comes to life, selects
// its language (the next lookup loads it).
#include <string>

#include "engine/canvas/Template.h"
#include "engine/core/Component.h"

namespace avg {

class TextLanguage : public engine::Component, public engine::TemplateLoadable {
 public:
  void LoadFields(const engine::TemplateFields& fields) override { LanguageId = fields.String("LanguageId"); }
  void Awake() override { SetText(); }
  void SetText();

  std::string LanguageId;
};

class CxI18NHelper : public engine::Component, public engine::TemplateLoadable {
 public:
  void LoadFields(const engine::TemplateFields& fields) override { _langName = fields.String("langName", "zh_CN"); }
  void Awake() override;
  static std::string GetTextByLangId(const std::string&) { return ""; }

  std::string _langName = "zh_CN";
};

}  // namespace avg
