#pragma once
// The answer both atlas-request handlers give: the atlas from the
// path-packed bundle asset "atlas/<tag>.spriteatlas", loaded at once. The
// loader is kept for the rest of the run, so a second request is answered
// from the same pooled loader.
#include <string>

#include "engine/canvas/SpriteAtlasRequests.h"

namespace avg {

void AnswerAtlasRequest(const std::string& tag, const engine::SpriteAtlasRequests::Answer& callback);

}  // namespace avg
