/*
 * Parses a dialogue line's text into its fields at construction; running the line only completes
 * and reports it.
 */
#include "src/story/TalkAction.h"

#include "src/core/Log.h"
#include "src/story/AVGUtils.h"

namespace avg {

TalkAction::TalkAction(std::string_view text) {
  ArgDict dict = SetArgs(text, SaveCond::NotSave).value_or(ArgDict{});
  auto name = dict.find("name");
  auto content = dict.find("content");
  if (name == dict.end() || content == dict.end()) Log::Error("TalkAction: a line needs a name and a content: {0}", text);
  if (name != dict.end()) m_SpeakerName = name->second;
  if (content != dict.end()) m_Content = content->second;
  // An absent texttype leaves -1, the None layout.
  m_TalkType = AVGUtils::IntValue(dict, "texttype").value_or(-1);
  // A seltext of 1 marks a question; 0 or none does not.
  m_isSelText = AVGUtils::IntValue(dict, "seltext").value_or(0) != 0;
}

void TalkAction::Do() {
  state = ActionState::Complete;
  ReportEnd();
}

}  // namespace avg
