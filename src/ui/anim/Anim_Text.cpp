/*
 * Plays a typing tween on the Text that sits on the same object. No other target can be chosen, so
 * a clone has just its event to remap. DoAnim replaces the typing that is still under way and
 * reads EndText and the options afresh on each call.
 */
#include "src/ui/anim/Anim_Text.h"

#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/tween/WidgetTweens.h"
#include "src/ui/TweldoHelper.h"
#include "src/core/Log.h"
#include "src/ui/anim/AnimAutoStart.h"

namespace avg {

void Anim_Text::LoadFields(const engine::TemplateFields& f) {
  EndText = f.String("EndText", EndText);
  RichTextEnable = f.Bool("RichTextEnable", RichTextEnable);
  ScramMode = f.Int("ScramMode", ScramMode);
  // DoAnim casts this number to ScrambleMode, so it is brought into the enum's range here: -1 or 6
  // is logged and becomes 0.
  if (ScramMode < 0 || ScramMode > static_cast<int>(engine::ScrambleMode::Custom)) {
    Log::Error("[Anim_Text] Unknown ScramMode {0}; the text types without scrambling", ScramMode);
    ScramMode = 0;
  }
  timing.Load(f);
  OnAnimComplete.Load(f, "OnAnimComplete");
}

void Anim_Text::Start() {
  // PlayOnStart is not looked at: the text types by itself whatever that field holds.
  AnimAutoStart(*this, timing.InvokeTime, [this] { DoAnim(); });
}

void Anim_Text::DoAnim() {
  if (!timing.usable) return;
  using ET = TweldoHelper::ETweenType;
  TweldoHelper::KillTweener(OwnerPtr(), ET::ETT_Text, true);
  engine::Sequence seq = TweldoHelper::GetSequence(OwnerPtr(), ET::ETT_Text);
  auto* text = Owner().GetComponent<engine::Text>();
  if (!text) return;
  engine::Ref<Anim_Text> self(this);
  engine::TextOptions options;
  options.richText = RichTextEnable;
  // Custom would draw from a set of its own; none is given, so it scrambles nothing.
  options.scramble = static_cast<engine::ScrambleMode>(ScramMode);
  seq.Append(engine::WidgetTweens::Typing(text, EndText, timing.Duration, options)
                 .SetDelay(timing.Delay)
                 .SetEase(timing.easeType)
                 .OnComplete([self] {
                   if (Anim_Text* a = self.Get()) a->OnAnimComplete.Invoke();
                 }));
}

}  // namespace avg
