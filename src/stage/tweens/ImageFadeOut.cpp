/*
 * Takes the current background, the foreground or the item picture off the stage, with a path of
 * its own for backgrounds. Execute fixes the seed, lets the base call find the picture through
 * GetTarget, then starts a tracked fade or completes at once. Completion clears a foreground's or
 * item's record, while a background's is cleared in Execute; TweenDispose takes away the picture
 * itself.
 */
#include "src/stage/tweens/ImageFadeOut.h"

#include "engine/canvas/RawImage.h"
#include "engine/tween/Tween.h"
#include "src/assets/tables/ENUM_IMAGE_TYPE.h"
#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/StageActions.h"

namespace avg {

engine::GameObject* ImageFadeOut::GetTarget() {
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  if (!canvas || !_args) return nullptr;
  switch (static_cast<ENUM_IMAGE_TYPE>(_args->ImageType)) {
    case ENUM_IMAGE_TYPE::Item: return canvas->ItemMgr() ? canvas->ItemMgr()->ItemImgTransf() : nullptr;
    case ENUM_IMAGE_TYPE::FG: return canvas->FgMgr() ? canvas->FgMgr()->FGImgTransf() : nullptr;
    case ENUM_IMAGE_TYPE::BG: {
      BGManager* bg = canvas->BgMgr();
      return bg && bg->isHasImgByName(_bgseed) ? bg->GetImgTransfByName(_bgseed) : nullptr;
    }
    default: return nullptr;
  }
}

void ImageFadeOut::Execute() {
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  // Set before the base call because GetTarget looks the background up by this seed. It is kept
  // for TweenDispose, when CurBGSeed may already name the new background; -1 stands for no canvas
  // or no manager.
  _bgseed = canvas && canvas->BgMgr() ? canvas->BgMgr()->CurBGSeed : -1;
  BaseTween::Execute();
  engine::GameObject* target = _target.Get();
  engine::RawImage* img = target ? target->GetComponent<engine::RawImage>() : nullptr;
  if (!img) {
    CannotStart("no picture to fade out");
    return;
  }
  // A background ignores the command's alpha. With Time:1 and DelayTime:0.5 it is let go after 1.5
  // seconds, just when an ImageFadeIn with the same arguments ends.
  if (static_cast<ENUM_IMAGE_TYPE>(_args->ImageType) == ENUM_IMAGE_TYPE::BG) {
    if (Skipping()) {
      OnImageFadeOutComplete();
    } else {
      // The old background stays fully opaque while the new one fades in above it.
      Track(RawImageFade(img, 1.0f).SetDelay(_args->DelayTime), [this] { OnImageFadeOutComplete(); });
    }
    // Removed while the picture may still show, so a save taken during the cross-fade does not
    // bring the old background back.
    StageRecord::RemoveBG(_bgseed);
  } else if (Skipping()) {
    img->SetAlpha(_args->alpha);
    OnImageFadeOutComplete();
  } else {
    Track(RawImageFade(img, _args->alpha), [this] { OnImageFadeOutComplete(); });
  }
  // The command does not wait for a fade-out; its batch does.
  isExecute = true;
}

bool ImageFadeOut::OldExecute(Callback callback) {
  // An empty callback leaves one kept by an earlier call in place.
  if (callback) _func = std::move(callback);
  if (!_target) _target = GetTarget();
  engine::GameObject* target = _target.Get();
  engine::RawImage* img = target ? target->GetComponent<engine::RawImage>() : nullptr;
  if (!img || !_args) return true;
  engine::Tween fade = RawImageFade(img, _args->alpha);
  fade.OnComplete([this] { TweenComplete(); });
  HoldOldTween(fade);
  return true;
}

void ImageFadeOut::TweenComplete() {
  if (_func) _func();
}

// A foreground or item keeps its record until here, so a save during its fade still holds it.
void ImageFadeOut::OnImageFadeOutComplete() {
  switch (static_cast<ENUM_IMAGE_TYPE>(_args->ImageType)) {
    case ENUM_IMAGE_TYPE::Item: StageRecord::Remove(ENUM_SAVE_COMMAND::Item); break;
    case ENUM_IMAGE_TYPE::FG: StageRecord::Remove(ENUM_SAVE_COMMAND::FG); break;
    default: break;
  }
  OnTweenComplete();
}

void ImageFadeOut::TweenDispose() {
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  if (!canvas || !_args) return;
  switch (static_cast<ENUM_IMAGE_TYPE>(_args->ImageType)) {
    case ENUM_IMAGE_TYPE::BG: canvas->BGRemoveWhenCovered(_bgseed); break;
    case ENUM_IMAGE_TYPE::FG: canvas->FGRemove(); break;
    case ENUM_IMAGE_TYPE::Item: canvas->ItemRemove(); break;
    default: break;
  }
}

}  // namespace avg
