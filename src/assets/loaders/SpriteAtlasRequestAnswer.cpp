/*
 * Turns an atlas tag into a bundle path, loads it at once and hands the atlas to the engine's
 * callback.
 */
#include "src/assets/loaders/SpriteAtlasRequestAnswer.h"

#include "engine/assets/Asset.h"
#include "engine/canvas/SpriteAtlas.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/Log.h"

namespace avg {

void AnswerAtlasRequest(const std::string& tag, const engine::SpriteAtlasRequests::Answer& callback) {
  AssetFileLoader* loader = KResourceModule::LoadBundle("atlas/" + tag + ".spriteatlas", nullptr);
  engine::Asset* asset = loader ? loader->Asset() : nullptr;
  // No loader and a loader without an asset end alike: the error is logged and the callback is not
  // called.
  if (!asset) {
    Log::Plain::Error("Not found SpriteAtlas:" + tag);
    return;
  }
  Log::Plain::Info("Request SpriteAtlas:" + tag + ", path:" + loader->Url());
  std::shared_ptr<engine::SpriteAtlas> atlas = asset->Get<engine::SpriteAtlas>();
  if (!atlas) return;
  asset->SetName(tag);
  if (callback) callback(std::move(atlas));
}

}  // namespace avg
