// The talk and novel commands whose creation already changes what the
// script's next lines do: the talk type and the text type.

#include "src/core/GameEntry.h"
#include "src/core/GameSystemManager.h"
#include "src/story/AVGUtils.h"
#include "src/story/NovelControlAction.h"
#include "src/story/TalkSystem.h"
#include "src/story/TalkTypeAction.h"
#include "src/story/TalkUIControAction.h"
#include "src/story/TextManager.h"

namespace avg {

namespace {

TalkSystem* Talk() {
  GameSystemManager* systems = GameEntry::GameSystem();
  return systems ? systems->TalkSystem() : nullptr;
}

}  // namespace

TalkTypeAction::TalkTypeAction(std::string_view text) : PassThroughAction(text) {
  ArgDict dict = SetArgs(text, SaveCond::NotSave).value_or(ArgDict{});
  if (std::optional<int> type = AVGUtils::IntValue(dict, "talktype"))
    if (TalkSystem* talk = Talk()) talk->ChangeTalkType(*type);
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
  GameSystemManager* systems = GameEntry::GameSystem();
  TextManager* textType = systems ? systems->TextTypeSystem() : nullptr;
  if (*control == 1) {
    if (talk) talk->OpenTalk(isPre);
    else if (textType) textType->SetTextType(TextType::Talk);
  } else if (*control == 0) {
    if (talk) talk->CloseTalk(isPre);
    else if (textType) textType->SetTextType(TextType::None);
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
  GameSystemManager* systems = GameEntry::GameSystem();
  TextManager* textType = systems ? systems->TextTypeSystem() : nullptr;
  if (!textType) return;
  if (it->second == "novel_st") textType->SetTextType(TextType::Novel);
  else if (it->second == "novel_end") textType->SetTextType(TextType::None);
}

}  // namespace avg
