/*
 * Ties one atlas-request subscription to the component's enabled state: OnEnable adds it,
 * OnDisable removes it, and requests in between go to AnswerAtlasRequest.
 */
#include "src/assets/loaders/SpriteAtlasHelper.h"

#include "src/assets/loaders/SpriteAtlasRequestAnswer.h"
#include "src/core/Log.h"

namespace avg {

void SpriteAtlasHelper::OnEnable() {
  if (handler_) return;
  handler_ = engine::SpriteAtlasRequests::Add(
      [this](const std::string& tag, const engine::SpriteAtlasRequests::Answer& answer) { OnRequestAtlas(tag, answer); });
  Log::Plain::Info("Register OnAtlasRequested.");
}

void SpriteAtlasHelper::OnDisable() {
  if (!handler_) return;
  // The handler captures this, so it must not stay subscribed after the component is gone.
  engine::SpriteAtlasRequests::Remove(handler_);
  handler_ = 0;
}

void SpriteAtlasHelper::OnRequestAtlas(const std::string& tag, const engine::SpriteAtlasRequests::Answer& callback) {
  AnswerAtlasRequest(tag, callback);
}

}  // namespace avg
