/*
 * Fills two tables: the factory's, from script names to command classes, and the save replay
 * table, from record kinds to class names. They are tied together by plain text, since each class
 * name in the replay table is also a name registered with the factory. The compiler checks the
 * template arguments but not these strings, so a renamed command has to be changed in both
 * functions.
 */
#include "src/story/runner/StoryActions.h"

#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/GameSaveDataCommandReplay.h"
#include "src/state/SaveCommandKinds.h"
#include "src/story/runner/ActionFactory.h"
#include "src/story/commands/CatchEndAction.h"
#include "src/story/commands/CatchStartAction.h"
#include "src/story/commands/EndingAction.h"
#include "src/story/commands/FlagSaveAction.h"
#include "src/story/older/JumpAction.h"
#include "src/story/older/SelectAction.h"
#include "src/story/commands/JumpToFunctionInFile.h"
#include "src/story/movie/MoviePlayAction.h"
#include "src/story/commands/NameInputAction.h"
#include "src/story/talk/NovelAction.h"
#include "src/story/talk/NovelControlAction.h"
#include "src/story/commands/PlaySoundAction.h"
#include "src/story/commands/PlayVoiceAction.h"
#include "src/story/commands/RestrictAction.h"
#include "src/story/commands/ReturnAction.h"
#include "src/story/commands/SamleAction.h"
#include "src/story/commands/StopSoundAction.h"
#include "src/story/talk/TalkAction.h"
#include "src/story/talk/TalkPosAction.h"
#include "src/story/talk/TalkTypeAction.h"
#include "src/story/talk/TalkUIControAction.h"
#include "src/story/talk/TextCenterAction.h"
#include "src/story/commands/TransferFlagAction.h"
#include "src/story/commands/WaitAction.h"

namespace avg {

// The string is what a script asks for and the template argument is the class it gets. Renaming a
// C++ class therefore leaves scripts working as long as its string stays.
void RegisterStoryActions(ActionFactory& factory) {
  factory.Register<TalkAction>("TalkAction");
  factory.Register<TalkPosAction>("TalkPosAction");
  factory.Register<TalkTypeAction>("TalkTypeAction");
  // The spelling is part of the name: the replay entry for ControlTextUI repeats it letter by
  // letter.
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
  // This class has no include under its own name; it comes in through one of the other headers
  // above.
  factory.Register<JumpActionFunction>("JumpActionFunction");
  factory.Register<SelectAction>("SelectAction");
  factory.Register<RestrictAction>("RestrictAction");
  factory.Register<WaitAction>("WaitAction");
  factory.Register<CatchStartAction>("CatchStartAction");
  factory.Register<CatchEndAction>("CatchEndAction");
  factory.Register<EndingAction>("EndingAction");
  factory.Register<FlagSaveAction>("FlagSaveAction");
  factory.Register<JumpToFunctionInFile>("JumpToFunctionInFile");
  factory.Register<ReturnAction>("ReturnAction");
  factory.Register<SamleAction>("SamleAction");
  // PreLoadAVGActionManager recognises flag commands by comparing ClassName() with this same text.
  factory.Register<TransferFlagAction>("TransferFlagAction");
}

// Kinds and class names follow no common pattern (TextPos goes to TalkPosAction, TalkCenter to
// TextCenterAction), so each pair is spelled out instead of derived.
void RegisterStorySaveReplays() {
  // Three kinds, this one and the next two, share PlaySoundAction, so the class name alone does
  // not tell which kind was recorded.
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandKind::LoopSE), .ClassName = "PlaySoundAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandName(ENUM_SAVE_COMMAND::BGM)), .ClassName = "PlaySoundAction"});
  RegisterSaveCommandReplay({.Kind = "SE", .ClassName = "PlaySoundAction"});
  // TalkAction asks for the VOICE record to be removed when its batch ends, so a finished line's
  // voice is not meant to be replayed.
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandName(ENUM_SAVE_COMMAND::VOICE)), .ClassName = "PlayVoiceAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandName(ENUM_SAVE_COMMAND::TalkType)), .ClassName = "TalkTypeAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandName(ENUM_SAVE_COMMAND::ControlTextUI)), .ClassName = "TalkUIControAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandName(ENUM_SAVE_COMMAND::Talk)), .ClassName = "TalkAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandName(ENUM_SAVE_COMMAND::TextPos)), .ClassName = "TalkPosAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandName(ENUM_SAVE_COMMAND::TalkCenter)), .ClassName = "TextCenterAction"});
}

}  // namespace avg
