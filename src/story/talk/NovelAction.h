#pragma once
// One line of a novel-mode page. It keeps its text as given; its argument
// text ("content:...") escapes ':' and '\' with a backslash, so a colon
// inside the line stays text, and the older unescaped form reads as before.
// When it runs it shows the line on the page and completes, so the batch
// goes on; it reports its real end at the page tap that counts it.
#include <memory>
#include <string>
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class NovelAction : public ActionBase {
 public:
  // From an argument text (the factory, a loaded save). A missing
  // "content" is logged and the line is empty.
  explicit NovelAction(std::string_view text = {});
  // From the script: the text as it is.
  static std::unique_ptr<NovelAction> FromContent(std::string_view content);

  static std::string ArgsOf(std::string_view content);

  void Do() override;
  void OnComplete() const { ReportEnd(); }

  std::string m_Content;
  ArgDict sd;
};

}  // namespace avg
