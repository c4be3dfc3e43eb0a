// The talk and novel commands whose creation already changes what the
// script's next lines do: the talk type and the text type.

#include "src/core/GameRegistry.h"
#include "src/story/runner/AVGUtils.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/talk/NovelControlAction.h"
#include "src/story/talk/TalkPosAction.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/TalkTypeAction.h"
#include "src/story/talk/TalkUIControAction.h"
#include "src/story/talk/TextCenterAction.h"
#include "src/story/talk/TextManager.h"

namespace avg {

namespace {

TalkSystem* Talk() {
  return GameRegistry::Get<TalkSystem>();
}

// Into the stage-state record of a loaded or running story (nothing before
// it exists); each change refreshes the node of the line on screen.
void AddCommandInfo(ENUM_SAVE_COMMAND kind, const std::string& args) {
  if (GameSaveDataCommandManager* commands = GameRegistry::Get<GameSaveDataCommandManager>())
    commands->AddCommandInfo(kind, args);
}

void RemoveCommandInfo(ENUM_SAVE_COMMAND kind) {
  if (GameSaveDataCommandManager* commands = GameRegistry::Get<GameSaveDataCommandManager>())
    commands->RemoveCommandInfo(kind);
}

// Both "ax" and "bx" as integers, or nothing.
std::optional<std::pair<int, int>> Position(ActionBase& action, std::string_view text) {
  ActionBase::ArgDict dict = action.SetArgs(text, SaveCond::NotSave).value_or(ActionBase::ArgDict{});
  std::optional<int> ax = AVGUtils::IntValue(dict, "ax");
  std::optional<int> bx = AVGUtils::IntValue(dict, "bx");
  if (!ax || !bx) return std::nullopt;
  return std::pair{*ax, *bx};
}

}  // namespace

void TalkPosAction::Do() {
  if (auto pos = Position(*this, args)) {
    if (TalkSystem* talk = Talk()) talk->SetTalkPos(pos->first, pos->second);
    AddCommandInfo(ENUM_SAVE_COMMAND::TextPos, args);
  }
  PassThroughAction::Do();
}

void TextCenterAction::Do() {
  if (auto pos = Position(*this, args)) {
    if (TalkSystem* talk = Talk()) talk->CalcTalkPos(pos->first, pos->second);
    AddCommandInfo(ENUM_SAVE_COMMAND::TalkCenter, args);
  }
  PassThroughAction::Do();
}

TalkTypeAction::TalkTypeAction(std::string_view text) : PassThroughAction(text) {
  ArgDict dict = SetArgs(text, SaveCond::NotSave).value_or(ArgDict{});
  if (std::optional<int> type = AVGUtils::IntValue(dict, "talktype")) {
    if (TalkSystem* talk = Talk()) talk->ChangeTalkType(*type);
    AddCommandInfo(ENUM_SAVE_COMMAND::TalkType, args);
  }
}

TalkUIControAction::TalkUIControAction(std::string_view text) : PassThroughAction(text) {
  ArgDict dict = SetArgs(text, SaveCond::NotSave).value_or(ArgDict{});
  if (auto it = dict.find("control"); it != dict.end()) m_control = it->second;
  Execute(true);
}

void TalkUIControAction::Execute(bool isPre) {
  const std::optional<int> control = AVGUtils::ParseInt(m_control);
  if (!control) return;
  // The talk system comes with the tables; before it the text type is
  // switched directly, so a story queued that early still routes its lines.
  TalkSystem* talk = Talk();
  TextManager* textType = GameRegistry::Get<TextManager>();
  if (*control == 1) {
    if (talk) talk->OpenTalk(isPre);
    else if (textType) textType->SetTextType(TextType::Talk);
    if (!isPre) AddCommandInfo(ENUM_SAVE_COMMAND::ControlTextUI, args);
  } else if (*control == 0) {
    if (talk) talk->CloseTalk(isPre);
    else if (textType) textType->SetTextType(TextType::None);
    if (!isPre) RemoveCommandInfo(ENUM_SAVE_COMMAND::ControlTextUI);
  }
}

void TalkUIControAction::Do() {
  Execute(false);
  PassThroughAction::Do();
}

NovelControlAction::NovelControlAction(std::string_view text) : PassThroughAction(text) {
  ArgDict dict = SetArgs(text, SaveCond::NotSave).value_or(ArgDict{});
  auto it = dict.find("control");
  if (it == dict.end()) return;
  TextManager* textType = GameRegistry::Get<TextManager>();
  if (!textType) return;
  if (it->second == "novel_st") textType->SetTextType(TextType::Novel);
  else if (it->second == "novel_end") textType->SetTextType(TextType::None);
}

}  // namespace avg
