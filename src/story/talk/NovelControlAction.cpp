/*
 * Applies one page control to the NovelSystem, then completes and reports its end on every path, a
 * bad argument included, so the batch is not held up.
 */
#include "src/story/talk/NovelControlAction.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/story/runner/AVGUtils.h"
#include "src/story/talk/NovelSystem.h"

namespace avg {

void NovelControlAction::Do() {
  const AVGUtils::StringDict dict = AVGUtils::str2dict(args);
  const auto it = dict.find("control");
  NovelSystem* novel = GameRegistry::Get<NovelSystem>();
  // Tested first because the later branches read it->second.
  if (it == dict.end()) {
    Log::Error("NovelControlAction: a novel control needs a \"control\": {0}", args);
  } else if (!novel) {
    Log::Error("NovelControlAction: no novel system; \"{0}\" does nothing", it->second);
  } else if (it->second == "novel_st") {
    // Only sets the slot back to 0 and sends nothing to the page, whereas novel_next_page also
    // sends an empty page at once.
    novel->StartPage();
  } else if (it->second == "novel_next_page") {
    novel->Reset();
  } else if (it->second == "novel_end") {
    novel->Close();
  } else {
    Log::Warning("NovelControlAction: unknown control \"{0}\"; nothing changes", it->second);
  }
  state = ActionState::Complete;
  ReportEnd();
}

}  // namespace avg
