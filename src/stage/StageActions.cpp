#include "src/stage/StageActions.h"

#include "src/stage/AdjustLayerAction.h"
#include "src/stage/AnimCreateAction.h"
#include "src/stage/AnimExecAction.h"
#include "src/stage/BGCreateAction.h"
#include "src/stage/CameraBatchTween.h"
#include "src/stage/CutInShowAction.h"
#include "src/stage/DisplayWordAction.h"
#include "src/stage/EffectAction.h"
#include "src/stage/FlagEffectAction.h"
#include "src/stage/ImageCreateAction.h"
#include "src/stage/MainCameraRecordAction.h"
#include "src/stage/MixAction.h"
#include "src/stage/RoleDelAllAction.h"
#include "src/stage/SetDisplayColorAction.h"
#include "src/stage/SetShakeXAction.h"
#include "src/stage/SetShakeYAction.h"
#include "src/stage/SetUpShakeAction.h"
#include "src/stage/ShakeTween.h"
#include "src/stage/ShowRoleExtAction.h"
#include "src/stage/TextCreateAction.h"
#include "src/stage/TweenAction.h"
#include "src/story/ActionFactory.h"

namespace avg {

void RegisterStageActions(ActionFactory& factory) {
  factory.Register<TweenAction>("TweenAction");
  factory.Register<AdjustLayerAction>("AdjustLayerAction");
  factory.Register<ShowRoleExtAction>("ShowRoleExtAction");
  factory.Register<AnimCreateAction>("AnimCreateAction");
  factory.Register<AnimExecAction>("AnimExecAction");
  factory.Register<TextCreateAction>("TextCreateAction");
  factory.Register<BGCreateAction>("BGCreateAction");
  factory.Register<ImageCreateAction>("ImageCreateAction");
  factory.Register<CutInShowAction>("CutInShowAction");
  factory.Register<EffectAction>("EffectAction");
  factory.Register<MixAction>("MixAction");
  factory.Register<RoleDelAllAction>("RoleDelAllAction");
  factory.Register<CameraBatchTween>("CameraBatchTween");
  factory.Register<MainCameraRecordAction>("MainCameraRecordAction");
  factory.Register<DisplayWordAction>("DisplayWordAction");
  factory.Register<FlagEffectAction>("FlagEffectAction");
  factory.Register<SetDisplayColorAction>("SetDisplayColorAction");
  factory.Register<SetUpShakeAction>("SetUpShakeAction");
  factory.Register<SetShakeXAction>("SetShakeXAction");
  factory.Register<SetShakeYAction>("SetShakeYAction");
  // Not in the scripts' list, but made by name by the script interface.
  factory.Register<ShakeTween>("ShakeTween");
}

}  // namespace avg
