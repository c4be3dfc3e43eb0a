/*
 * Turns a tween id given as text into a new stage tween object. The text is parsed to a number,
 * the number is held to 0 to 13, and a switch then picks the class to build. Nothing is cached, so
 * each successful call hands the caller sole ownership of a fresh object. Both ways of failing log
 * a line and return null, so a caller has to test the result before using it.
 */
#include "src/stage/tweens/TweenFactory.h"


#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/NumberText.h"
#include "src/stage/tweens/BGTween.h"
#include "src/stage/cutins/CutInAlphaTween.h"
#include "src/stage/cutins/CutInDelTween.h"
#include "src/stage/cutins/CutInPosTween.h"
#include "src/stage/tweens/ENUM_TWEEN_TYPE.h"
#include "src/stage/tweens/FadeInTween.h"
#include "src/stage/tweens/FadeOutTween.h"
#include "src/stage/tweens/ImageFadeIn.h"
#include "src/stage/tweens/ImageFadeOut.h"
#include "src/stage/characters/RoleAlphaTween.h"
#include "src/stage/characters/RoleDelAllTween.h"
#include "src/stage/characters/RoleDelTween.h"
#include "src/stage/characters/RolePosTween.h"
#include "src/stage/tweens/SlideTween.h"

namespace avg {

std::unique_ptr<BaseTween> TweenFactory::GetTween(std::string_view id) {
  // Spaces, tabs and a plus sign are tolerated, so " +6 " reads as 6 and gives a slide-in.
  const std::optional<std::int32_t> number = ParseNumber<std::int32_t>(
      id, {.blanks = NumberSyntax::Blanks::SpacesAndTabs, .plus = NumberSyntax::Plus::Skipped});
  // The empty result is tested first, because reading *number without a value is undefined. A text
  // such as "-1" parses and is refused here by the range.
  if (!number || *number < 0 || *number > 13) {
    Log::Plain::Error(engine::Format("TweenFactory: \"{0}\" is no stage tween id (0 to 13); no tween", id));
    return nullptr;
  }
  switch (static_cast<ENUM_TWEEN_TYPE>(*number)) {
    case ENUM_TWEEN_TYPE::RolePos: return std::make_unique<RolePosTween>();
    case ENUM_TWEEN_TYPE::RoleAlpha: return std::make_unique<RoleAlphaTween>();
    case ENUM_TWEEN_TYPE::RoleDel: return std::make_unique<RoleDelTween>();
    case ENUM_TWEEN_TYPE::RoleDelAll: return std::make_unique<RoleDelAllTween>();
    case ENUM_TWEEN_TYPE::ImageFadeIn: return std::make_unique<ImageFadeIn>();
    case ENUM_TWEEN_TYPE::ImageFadeOut: return std::make_unique<ImageFadeOut>();
    case ENUM_TWEEN_TYPE::SlideIn: return std::make_unique<SlideInTween>();
    case ENUM_TWEEN_TYPE::SlideOut: return std::make_unique<SlideOutTween>();
    case ENUM_TWEEN_TYPE::FadeIn: return std::make_unique<FadeInTween>();
    case ENUM_TWEEN_TYPE::FadeOut: return std::make_unique<FadeOutTween>();
    case ENUM_TWEEN_TYPE::BGTargetSet: return std::make_unique<BGTween>();
    case ENUM_TWEEN_TYPE::CutInAlpha: return std::make_unique<CutInAlphaTween>();
    case ENUM_TWEEN_TYPE::CutInPos: return std::make_unique<CutInPosTween>();
    case ENUM_TWEEN_TYPE::CutInDel: return std::make_unique<CutInDelTween>();
    default: break;
  }
  // An id within the range that matched no case is logged as a warning rather than an error.
  Log::Plain::Warning(engine::Format("TweenFactory: the stage has no {0} tween (id {1}) yet; no tween",
                                     TweenTypeName(static_cast<ENUM_TWEEN_TYPE>(*number)), *number));
  return nullptr;
}

}  // namespace avg
