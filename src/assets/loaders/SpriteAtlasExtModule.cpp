/*
 * Keeps one subscription to the engine's atlas requests and forwards each tag with its answer
 * callback to AnswerAtlasRequest. handler_ holds the subscription's id, with 0 for none, and so
 * guards both registering and removing.
 */
#include "src/assets/loaders/SpriteAtlasExtModule.h"

#include "src/assets/loaders/SpriteAtlasRequestAnswer.h"
#include "src/core/Log.h"

namespace avg {

engine::Routine SpriteAtlasExtModule::Init() {
  Register();
  co_await engine::NextFrame{};
}

void SpriteAtlasExtModule::Register() {
  if (handler_) return;
  handler_ = engine::SpriteAtlasRequests::Add(
      [this](const std::string& tag, const engine::SpriteAtlasRequests::Answer& answer) { OnRequestAtlas(tag, answer); });
  Log::Plain::Info("Register OnAtlasRequested.");
}

void SpriteAtlasExtModule::UnRegister() {
  if (!handler_) return;
  engine::SpriteAtlasRequests::Remove(handler_);
  // Back to 0, so a later Register subscribes again and the destructor's call removes nothing
  // twice.
  handler_ = 0;
}

void SpriteAtlasExtModule::OnRequestAtlas(const std::string& tag,
                                          const engine::SpriteAtlasRequests::Answer& callback) {
  AnswerAtlasRequest(tag, callback);
}

}  // namespace avg
