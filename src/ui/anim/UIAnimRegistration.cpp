/*
 * Binds class names and operation names, as strings, to the C++ types and methods behind them. A
 * class can have two kinds of entry: one lets a template create it by name, the other lets an
 * event reach one of its methods by name. A new animation needs the first to appear in templates,
 * and the second for each operation that events should call.
 */
#include "src/ui/anim/UIAnimRegistration.h"

#include "engine/canvas/TemplateFields.h"
#include "engine/core/Messages.h"
#include "src/ui/AlpahFade.h"
#include "src/ui/anim/Anim_Fade.h"
#include "src/ui/anim/Anim_FadeAll.h"
#include "src/ui/anim/Anim_FillAmount.h"
#include "src/ui/anim/Anim_Move.h"
#include "src/ui/anim/Anim_NColor.h"
#include "src/ui/anim/Anim_NColorAll.h"
#include "src/ui/anim/Anim_NFade.h"
#include "src/ui/anim/Anim_NFadeAll.h"
#include "src/ui/anim/Anim_NGray.h"
#include "src/ui/anim/Anim_NGrayWithText.h"
#include "src/ui/anim/Anim_NMove.h"
#include "src/ui/anim/Anim_NRotate.h"
#include "src/ui/anim/Anim_NScale.h"
#include "src/ui/anim/Anim_NSwapImage.h"
#include "src/ui/anim/Anim_Path.h"
#include "src/ui/anim/Anim_Scale.h"
#include "src/ui/anim/Anim_ScalePro.h"
#include "src/ui/anim/Anim_ScaleReverse.h"
#include "src/ui/anim/Anim_Text.h"
#include "src/ui/anim/Anim_TextNumber.h"
#include "src/ui/anim/Anim_Widget.h"

namespace avg {

// Has to run before a template that names one of these classes is built; later calls return at
// once.
void RegisterUIAnimComponents() {
  // Message handlers add up: register once for the program's life.
  static bool registered = false;
  if (registered) return;
  registered = true;
  using engine::Messages;
  using engine::RegisterTemplateComponent;
  // The string is what templates hold, so a C++ class can be renamed without touching them as long
  // as its string stays.
  RegisterTemplateComponent<Anim_NMove>("Anim_NMove");
  RegisterTemplateComponent<Anim_NColor>("Anim_NColor");
  RegisterTemplateComponent<Anim_NColorAll>("Anim_NColorAll");
  RegisterTemplateComponent<Anim_NFade>("Anim_NFade");
  RegisterTemplateComponent<Anim_NFadeAll>("Anim_NFadeAll");
  RegisterTemplateComponent<Anim_NRotate>("Anim_NRotate");
  RegisterTemplateComponent<Anim_NScale>("Anim_NScale");
  RegisterTemplateComponent<Anim_FillAmount>("Anim_FillAmount");
  // Anim_NBase registers its messages itself; BeginFillAmount is a method of Anim_FillAmount and
  // gets its own entry next to it.
  Anim_NBase::RegisterMessages();
  Messages::Register<Anim_FillAmount>("BeginFillAmount", &Anim_FillAmount::BeginFillAmount);

  RegisterTemplateComponent<Anim_Fade>("Anim_Fade");
  RegisterTemplateComponent<Anim_FadeAll>("Anim_FadeAll");
  RegisterTemplateComponent<Anim_Move>("Anim_Move");
  RegisterTemplateComponent<Anim_Scale>("Anim_Scale");
  RegisterTemplateComponent<Anim_ScalePro>("Anim_ScalePro");
  RegisterTemplateComponent<Anim_ScaleReverse>("Anim_ScaleReverse");
  RegisterTemplateComponent<Anim_Text>("Anim_Text");
  RegisterTemplateComponent<Anim_Path>("Anim_Path");
  RegisterTemplateComponent<Anim_NGray>("Anim_NGray");
  RegisterTemplateComponent<Anim_NGrayWithText>("Anim_NGrayWithText");
  RegisterTemplateComponent<Anim_NSwapImage>("Anim_NSwapImage");
  // No message goes with this class: PlayNumberAnim needs the number to count to, so code has to
  // call it directly.
  RegisterTemplateComponent<Anim_TextNumber>("Anim_TextNumber");
  RegisterTemplateComponent<Anim_Widget>("Anim_Widget");
  // The same message name serves many classes, but an entry holds for one type, so each class
  // needs its own line even where the name is already in use.
  Messages::Register<Anim_Fade>("DoAnim", &Anim_Fade::DoAnim);
  Messages::Register<Anim_FadeAll>("DoAnim", &Anim_FadeAll::DoAnim);
  Messages::Register<Anim_FadeAll>("RevertAnim", &Anim_FadeAll::RevertAnim);
  Messages::Register<Anim_Move>("DoAnim", &Anim_Move::DoAnim);
  // Anim_Scale has no way back and gets DoAnim alone, while Anim_ScalePro has both directions and
  // gets both names.
  Messages::Register<Anim_Scale>("DoAnim", &Anim_Scale::DoAnim);
  Messages::Register<Anim_ScalePro>("DoAnim", &Anim_ScalePro::DoAnim);
  Messages::Register<Anim_ScalePro>("RevertAnim", &Anim_ScalePro::RevertAnim);
  Messages::Register<Anim_ScaleReverse>("DoAnim", &Anim_ScaleReverse::DoAnim);
  Messages::Register<Anim_Text>("DoAnim", &Anim_Text::DoAnim);
  // The path answers to Play, so an event wired to DoAnim does not start it.
  Messages::Register<Anim_Path>("Play", &Anim_Path::Play);
  Messages::Register<Anim_NGray>("DoAnim", &Anim_NGray::DoAnim);
  Messages::Register<Anim_NGray>("RevertAnim", &Anim_NGray::RevertAnim);
  Messages::Register<Anim_NGrayWithText>("DoAnim", &Anim_NGrayWithText::DoAnim);
  Messages::Register<Anim_NGrayWithText>("RevertAnim", &Anim_NGrayWithText::RevertAnim);
  // Anim_NSwapImage derives straight from Component, not from Anim_NBase, so both of its
  // operations are named here.
  Messages::Register<Anim_NSwapImage>("DoAnim", &Anim_NSwapImage::DoAnim);
  Messages::Register<Anim_NSwapImage>("RevertAnim", &Anim_NSwapImage::RevertAnim);
  Messages::Register<Anim_Widget>("FadeIn", &Anim_Widget::FadeIn);
  Messages::Register<Anim_Widget>("FadeOut", &Anim_Widget::FadeOut);

  RegisterTemplateComponent<AlpahFade>("AlpahFade");
  Messages::Register<AlpahFade>("SetToStart", &AlpahFade::SetToStart);
  Messages::Register<AlpahFade>("ShowNow", &AlpahFade::ShowNow);
}

}  // namespace avg
