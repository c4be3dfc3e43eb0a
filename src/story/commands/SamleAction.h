#pragma once
// Shows a notice popup with a common text: the whole argument text is the
// text's id (not a key:value text; a text that is no whole number gives 0).
// When it runs it opens the popup and completes; its batch waits until the
// player closes the popup, which reports the command's end once.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class SamleAction : public PassThroughAction {
 public:
  explicit SamleAction(std::string_view text = {});

  void Do() override;

  int TextId() const { return m_id; }

 private:
  int m_id = 0;
};

}  // namespace avg
