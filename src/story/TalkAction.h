#pragma once
// A dialogue line in the task list. It takes a sequence number when it
// enters the list (the resume point of a loaded save), and the batch turns
// the last line of a batch that holds a choice into that choice's question.
// The talk window does not exist yet: until it does, the line completes and
// reports its end as soon as it runs.
#include <string>
#include <string_view>

#include "src/story/ActionBase.h"

namespace avg {

class TalkAction : public ActionBase {
 public:
  // "name:{0} content:{1} texttype:{2}", optionally "seltext:1". A missing
  // name or content is logged and left empty.
  explicit TalkAction(std::string_view text);

  // Whether the line asks a choice (shown whole, under the choice menu).
  void SetSelText(bool value) { m_isSelText = value; }
  bool IsSelText() const { return m_isSelText; }

  void Do() override;

  std::string m_SpeakerName;
  std::string m_Content;
  int m_TalkType = -1;

 private:
  bool m_isSelText = false;
};

}  // namespace avg
