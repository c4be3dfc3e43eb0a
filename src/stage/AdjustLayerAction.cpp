/*
 * Reads a "layer:N" text and, when run, hands N to the back canvas, finishing in the same call
 * even if no canvas is registered.
 */
#include "src/stage/AdjustLayerAction.h"

#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

AdjustLayerAction::AdjustLayerAction(std::string_view text) {
  args = std::string(text);
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || text.substr(0, colon) != "layer") return;
  std::string_view value = text.substr(colon + 1);
  // A second colon ends the number, so "layer:2:x" gives 2.
  value = value.substr(0, value.find(':'));
  layer = AVGUtils::ParseInt(value).value_or(0);
}

void AdjustLayerAction::Do() {
  Log::Plain::Debug(engine::Format("AdjustLayerAction: Do ({0})", args));
  if (BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>()) canvas->UpdateChildLayer(layer);
  ReportEnd();
  state = ActionState::Complete;
}

}  // namespace avg
