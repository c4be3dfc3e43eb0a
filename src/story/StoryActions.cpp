/*
 * Fills an action factory with story commands, pairing each class with a text key that equals its
 * class name. Commands with typed arguments of their own, such as DoCodeAction and
 * SelectFunctionAction, have no entry, nor do the markers EndFunctionAction and
 * PreLoadAssetBundleAction.
 */
#include "src/story/StoryActions.h"

#include "src/story/ActionFactory.h"
#include "src/story/CatchEndAction.h"
#include "src/story/CatchStartAction.h"
#include "src/story/EndingAction.h"
#include "src/story/FlagSaveAction.h"
#include "src/story/JumpAction.h"
#include "src/story/JumpToFunctionInFile.h"
#include "src/story/MoviePlayAction.h"
#include "src/story/NameInputAction.h"
#include "src/story/NovelAction.h"
#include "src/story/NovelControlAction.h"
#include "src/story/PlaySoundAction.h"
#include "src/story/PlayVoiceAction.h"
#include "src/story/RestrictAction.h"
#include "src/story/ReturnAction.h"
#include "src/story/SamleAction.h"
#include "src/story/StopSoundAction.h"
#include "src/story/TalkAction.h"
#include "src/story/TalkPosAction.h"
#include "src/story/TalkTypeAction.h"
#include "src/story/TalkUIControAction.h"
#include "src/story/TextCenterAction.h"
#include "src/story/TransferFlagAction.h"
#include "src/story/WaitAction.h"

namespace avg {

void RegisterStoryActions(ActionFactory& factory) {
  // The compiler checks the class but not the key, so a misspelt key still builds; a new command
  // needs both its include and a line here.
  factory.Register<TalkAction>("TalkAction");
  factory.Register<TalkPosAction>("TalkPosAction");
  // Building one sets the talk system's type at once, so lines queued after it carry that type
  // before the command itself runs.
  factory.Register<TalkTypeAction>("TalkTypeAction");
  // The key keeps the class's spelling, with no l after Contro.
  factory.Register<TalkUIControAction>("TalkUIControAction");
  factory.Register<TextCenterAction>("TextCenterAction");
  factory.Register<NovelAction>("NovelAction");
  factory.Register<NovelControlAction>("NovelControlAction");
  factory.Register<PlaySoundAction>("PlaySoundAction");
  factory.Register<PlayVoiceAction>("PlayVoiceAction");
  factory.Register<StopSoundAction>("StopSoundAction");
  factory.Register<MoviePlayAction>("MoviePlayAction");
  factory.Register<NameInputAction>("NameInputAction");
  factory.Register<JumpAction>("JumpAction");
  factory.Register<RestrictAction>("RestrictAction");
  factory.Register<WaitAction>("WaitAction");
  factory.Register<CatchStartAction>("CatchStartAction");
  factory.Register<CatchEndAction>("CatchEndAction");
  factory.Register<EndingAction>("EndingAction");
  factory.Register<FlagSaveAction>("FlagSaveAction");
  // The one key here that does not end in Action.
  factory.Register<JumpToFunctionInFile>("JumpToFunctionInFile");
  factory.Register<ReturnAction>("ReturnAction");
  factory.Register<SamleAction>("SamleAction");
  factory.Register<TransferFlagAction>("TransferFlagAction");
}

}  // namespace avg
