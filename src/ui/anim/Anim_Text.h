#pragma once
// Types EndText into the text of its own object; starts by itself before
// its first frame.
#include <string>

#include "engine/core/Component.h"
#include "src/ui/anim/AnimStandAloneFields.h"

namespace avg {

class Anim_Text : public engine::Component, public engine::TemplateLoadable {
 public:
  std::string EndText;
  bool RichTextEnable = true;
  // The scramble mode a template names; typing here shows no scramble.
  int ScramMode = 0;
  AnimTiming timing;
  AnimEvent OnAnimComplete;

  void DoAnim();
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override { OnAnimComplete.Remap(map); }
  void Start() override;
};

}  // namespace avg
