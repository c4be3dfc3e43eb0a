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
  // The characters not typed yet show as random ones of this set: 0 none,
  // 1 letters and digits, 2 upper-case, 3 lower-case, 4 digits, 5 custom
  // (no set is given, so nothing). Another number is logged and reads 0.
  int ScramMode = 0;
  AnimTiming timing;
  AnimEvent OnAnimComplete;

  void DoAnim();
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override { OnAnimComplete.Remap(map); }
  void Start() override;
};

}  // namespace avg
