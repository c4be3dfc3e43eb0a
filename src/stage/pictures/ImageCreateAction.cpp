/*
 * Parses a picture command once, in the constructor, then queues its bundle, loads the picture and
 * hands the texture to the foreground or the item. Prepare is written to be called repeatedly: it
 * returns until the bundle is ready, and m_loadStarted lets the load start only once. The load
 * answers through a callback that sets tex2d, error and the loading state, possibly before
 * LoadImage has returned. Do passes on whatever texture is there, null after a failed load.
 */
#include "src/stage/pictures/ImageCreateAction.h"

#include <cmath>

#include "engine/core/Format.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/preload/GamePreloadAsyncSystem.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/StageActions.h"

namespace avg {

namespace {

// A value may sit in either dictionary; one parsed as a number is turned back into text, and a
// missing key gives an empty string.
std::string TextOf(const AVGUtils::StringDict& sd, const AVGUtils::NumberDict& fd, const char* key) {
  if (auto it = sd.find(key); it != sd.end()) return it->second;
  if (auto it = fd.find(key); it != fd.end()) return AVGUtils::NumberText(it->second);
  return {};
}

// NaN and infinity count as missing, so the casts in the constructor start from finite numbers.
float NumberOf(const AVGUtils::NumberDict& fd, const char* key, float fallback) {
  auto it = fd.find(key);
  return it == fd.end() || !std::isfinite(it->second) ? fallback : it->second;
}

}  // namespace

ImageCreateAction::ImageCreateAction(std::string_view text) {
  args = std::string(text);
  AVGUtils::str2dict(text, &sdict, &fdict);
  path = TextOf(sdict, fdict, "path");
  abname = TextOf(sdict, fdict, "abname");
  m_name = TextOf(sdict, fdict, "name");
  // "a" wins over "alpha" whenever it is present; with neither, the picture is fully transparent.
  alpha = fdict.count("a") ? NumberOf(fdict, "a", 0) : NumberOf(fdict, "alpha", 0);
  posx = NumberOf(fdict, "x", 0);
  posy = NumberOf(fdict, "y", 0);
  width = NumberOf(fdict, "width", 0);
  height = NumberOf(fdict, "height", 0);
  m_hasLayer = fdict.count("layer") || sdict.count("layer");
  layer = NumberOf(fdict, "layer", 0);
  const float uid = NumberOf(fdict, "uid", 0);
  // Converting a float outside the target's range is undefined, hence the check against 2^32
  // first. For example 7.9 becomes 7, and -3 becomes 0.
  imgid = uid > 0 && uid < 4294967296.0f ? static_cast<std::uint32_t>(uid) : 0;
  sizerate = NumberOf(fdict, "sizerate", 1);
  rotatex = NumberOf(fdict, "rx", 1);
  rotatey = NumberOf(fdict, "ry", 1);
  const float seed = NumberOf(fdict, "seed", 0);
  bgseed = std::fabs(seed) < 2147483648.0f ? static_cast<std::int32_t>(seed) : 0;
  realwidth = NumberOf(fdict, "realwidth", 0);
  realheight = NumberOf(fdict, "realheight", 0);
  ActionLoadingState = LoadingState::NotLoading;
}

// The load callback holds its own share of this flag, so an answer that arrives after destruction
// sees false and returns before touching a member.
ImageCreateAction::~ImageCreateAction() {
  *m_alive = false;
}

void ImageCreateAction::PreLoad() {
  if (path.empty() || m_preloaded) return;
  m_preloaded = true;
  if (GamePreloadAsyncSystem* queue = GameRegistry::Get<GamePreloadAsyncSystem>())
    queue->AddPreLoadInfo(ENUM_RESTYPE::image, abname);
}

void ImageCreateAction::Prepare() {
  if (m_loadStarted) return;
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  // With nothing to load, the step completes at once and marks the canvas's image as loaded, so
  // nothing waits for it.
  if (path.empty()) {
    if (canvas) canvas->SetImgLoadCompleteState(1);
    ActionLoadingState = LoadingState::Complete;
    return;
  }
  AssetBundleLoader* bundle = BundleResourceFunc::GetABLoader(ENUM_RESTYPE::image, abname);
  if (!bundle) {
    // Nothing queued this bundle (no preload barrier ran before us): queue it
    // now rather than wait for a load that would never come.
    if (!m_preloaded && !BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::image, abname)) PreLoad();
    return;
  }
  if (!bundle->IsCompleted()) return;
  m_loadStarted = true;
  // Both states must be set before LoadImage: the callback may run inside that call, and setting
  // them afterwards would overwrite its 1 and Complete.
  if (canvas) canvas->SetImgLoadCompleteState(0);
  ActionLoadingState = LoadingState::Loading;
  AssetFileLoader* loader =
      BundleResourceFunc::LoadImage(abname, path, [this, alive = m_alive](bool ok, const ResourceObject& result) {
        if (!*alive) return;
        if (ok) tex2d = result.Get<engine::Texture>();
        error = !tex2d;
        if (error)
          Log::Plain::Error(
              engine::Format("ImageCreateAction: the picture \"{0}\" of bundle \"{1}\" did not load", path, abname));
        if (BackCanvasComponent* c = GameRegistry::Get<BackCanvasComponent>()) c->SetImgLoadCompleteState(1);
        ActionLoadingState = LoadingState::Complete;
        // A picture no layer keeps: the texture is held, the loader goes back.
        if (m_ownLoader) {
          m_ownLoader->Release();
          m_ownLoader = nullptr;
        }
      });
  canvas = GameRegistry::Get<BackCanvasComponent>();
  // The bundle name goes first, because ItemManager::AddItemLoader files the loader under the name
  // added last.
  if (canvas && m_name == "Item") {
    canvas->AddItemABName(abname);
    canvas->AddItemFileLoader(loader);
  } else if (canvas && m_name == "Fg") {
    canvas->AddFGFileLoader(loader, abname);
  } else if (loader) {
    // Fg and Item also come here when there is no back canvas. A callback that ran inside the call
    // found m_ownLoader still null and released nothing, so the reference is given back here.
    if (ActionLoadingState == LoadingState::Complete) loader->Release();  // it answered inside the call
    else m_ownLoader = loader;
  }
}

void ImageCreateAction::Do() {
  Log::Plain::Debug(engine::Format("ImageCreateAction: Do ({0})", args));
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  if (m_name == "Fg") {
    if (canvas) {
      if (m_hasLayer) canvas->FGSet(tex2d, static_cast<int>(layer), imgid, alpha);
      else canvas->FGSet(tex2d, imgid, alpha);
    }
    // The command is recorded even when there is no canvas to show it on.
    StageRecord::Add(ENUM_SAVE_COMMAND::FG, args);
  } else if (m_name == "Item") {
    if (canvas) canvas->ItemSet(tex2d, alpha, posx, posy, width, height, layer);
    StageRecord::Add(ENUM_SAVE_COMMAND::Item, args);
  }
  ReportEnd();
  state = ActionState::Complete;
}

}  // namespace avg
