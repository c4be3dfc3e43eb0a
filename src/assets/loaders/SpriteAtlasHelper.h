#pragma once
// Answers the engine's atlas requests while enabled (see
// AnswerAtlasRequest); a scene carries it where atlases load late.
#include <string>

#include "engine/canvas/SpriteAtlasRequests.h"
#include "engine/core/Component.h"

namespace avg {

class SpriteAtlasHelper : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnRequestAtlas(const std::string& tag, const engine::SpriteAtlasRequests::Answer& callback);

 private:
  int handler_ = 0;
};

}  // namespace avg
