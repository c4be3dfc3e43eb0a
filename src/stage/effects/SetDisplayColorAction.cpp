/*
 * Applies a screen colour mode through RenderBlend and updates the stage record in the same
 * branch, so picture and saved entry change together.
 */
#include "src/stage/effects/SetDisplayColorAction.h"

#include "src/core/Log.h"
#include "src/stage/StageActions.h"
#include "src/stage/effects/RenderBlend.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

// Only stores the text; parsing and SetArgs wait until Do.
SetDisplayColorAction::SetDisplayColorAction(std::string_view text) { args = std::string(text); }

void SetDisplayColorAction::Do() {
  // This copy is what gets parsed and recorded, whatever SetArgs does to args.
  const std::string text = args;
  SetArgs(text, SaveCond::Latest, "DisplayColor");
  const auto sd = AVGUtils::str2dict(text);
  if (auto it = sd.find("mode"); it != sd.end()) {
    const std::string& word = it->second;
    if (word == "gray") {
      RenderBlend::SetMode(RenderBlend::ModeGray);
      StageRecord::Add(ENUM_SAVE_COMMAND::ScreenRender, text);
    } else if (word == "brown") {
      RenderBlend::SetMode(RenderBlend::ModeBrown);
      StageRecord::Add(ENUM_SAVE_COMMAND::ScreenRender, text);
    } else {
      // "Gray" with a capital lands here too: it is warned about, then treated as normal.
      if (word != "normal")
        Log::Warning("SetDisplayColorAction: unknown mode \"{0}\"; the screen shows the normal picture", word);
      RenderBlend::SetMode(RenderBlend::ModeNormal);
      StageRecord::Remove(ENUM_SAVE_COMMAND::ScreenRender);
    }
  }
  // Reached without a "mode" key as well, so the command still reports its end.
  state = ActionState::Complete;
  ReportEnd();
}

}  // namespace avg
