#pragma once
// A dialogue line in the task list. It takes a sequence number when it
// enters the list (the resume point of a loaded save), and the batch turns
// the last line of a batch that holds a choice into that choice's question.
// When it runs it shows the line through the talk system, counts it as read
// (which writes the main data once) and completes at once so the batch goes
// on; the line reports its real end when the talk system completes it.
//
// The fields are kept as given. Its argument text ("name:... content:...
// texttype:N", " seltext:1" appended by the batch) escapes ':' and '\' in
// the name and the text with a backslash, so a colon inside a line or a
// "texttype:" inside its text stays text; the older unescaped form reads as
// before.
#include <cstdint>
#include <string>
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class TalkAction : public ActionBase {
 public:
  struct Param {
    std::string Content;
    std::string Name;
  };

  // From the script: the fields as they are.
  TalkAction(std::string_view name, std::string_view content, std::int32_t talkType);
  // From an argument text (a loaded save, the factory). A missing name or
  // content is logged and left empty.
  explicit TalkAction(std::string_view text);

  // The argument text of a line, escaped.
  static std::string ArgsOf(std::string_view name, std::string_view content, std::int32_t talkType);
  // ':' and '\' take a backslash, so a text never ends its field early;
  // Unescape undoes it and leaves an older unescaped text as it is.
  static std::string Escape(std::string_view value);
  static std::string Unescape(std::string_view value);

  // Whether the line asks a choice (shown whole, under the choice menu).
  void SetSelText(bool value) { m_isSelText = value; }
  bool IsSelText() const { return m_isSelText; }

  void Do() override;
  // Refreshes the line's talk node in the script-node store with its
  // speaker and text.
  void UpdateTalkAction();

  Param param;
  std::string m_SpeakerName;
  std::string m_Content;
  std::int32_t m_TalkType = -1;

 private:
  // The batch has ended: the line's voice leaves the stage state.
  static void BatchEnd();
  bool m_isSelText = false;
};

}  // namespace avg
