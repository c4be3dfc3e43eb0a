// libFuzzer entry: a stage tween command's argument text ("Time:1.5
// SlideDir:Right FuncName:7 ColorStr:#000000 Alpha:1 Layer:5"), from a
// script or a saved stage record, through the argument record's reader, the
// factory's id reader and the command's construction and start without a
// stage. Bad tokens are logged and skipped, nothing throws, and what the
// reader took in comes back through the writer unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "src/stage/tweens/TweenAction.h"
#include "src/stage/tweens/TweenArgs.h"
#include "src/stage/tweens/TweenFactory.h"
#include "src/stage/masks/UIFadeMask.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const std::string_view text = avgfuzz::Text(data, size);

  avg::TweenArgs args(text);
  avg::TweenArgs again(args.ToText());
  if (again.SkippedTokens() != 0 || !args.SameTextFields(again)) std::abort();

  (void)avg::TweenFactory::GetTween(text);
  for (int i = 0; i < avg::kTweenParamCount; ++i)
    (void)avg::TweenArgs::ConvertTweenArgToStr(static_cast<avg::ENUM_TWEEN_PARAMNAME>(i), text);

  // Without a stage every tween reports that it cannot start; the command
  // ends once. The older form reports only to a batch that started it (the
  // older driver's queue has none), so alone it only completes.
  avg::TweenAction action(text);
  action.Do();
  if (action.GetState() != avg::ActionState::Complete) std::abort();
  if (!action.PlaysOlderForm() && !action.ReportedEnd()) std::abort();
  return 0;
}
