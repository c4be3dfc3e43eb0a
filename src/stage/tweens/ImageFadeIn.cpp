#include "src/stage/tweens/ImageFadeIn.h"

#include "engine/canvas/RawImage.h"
#include "engine/tween/Tween.h"
#include "src/assets/tables/ENUM_IMAGE_TYPE.h"
#include "src/core/GameRegistry.h"
#include "src/stage/pictures/BGActionArgs.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/StageActions.h"

namespace avg {

namespace {

engine::GameObject* PictureOf(int imageType, int seed) {
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  if (!canvas) return nullptr;
  switch (static_cast<ENUM_IMAGE_TYPE>(imageType)) {
    case ENUM_IMAGE_TYPE::Item: return canvas->ItemMgr() ? canvas->ItemMgr()->ItemImgTransf() : nullptr;
    case ENUM_IMAGE_TYPE::FG: return canvas->FgMgr() ? canvas->FgMgr()->FGImgTransf() : nullptr;
    case ENUM_IMAGE_TYPE::BG: {
      BGManager* bg = canvas->BgMgr();
      return bg && bg->isHasImgByName(seed) ? bg->GetImgTransfByName(seed) : nullptr;
    }
    default: return nullptr;
  }
}

}  // namespace

engine::GameObject* ImageFadeIn::GetTarget() { return PictureOf(_args ? _args->ImageType : 0, _bgseed); }

void ImageFadeIn::Execute() {
  _bgseed = _args ? _args->Seed : 0;
  BaseTween::Execute();
  engine::GameObject* target = _target.Get();
  engine::RawImage* img = target ? target->GetComponent<engine::RawImage>() : nullptr;
  if (!img) {
    CannotStart("no picture to fade in");
    return;
  }
  const float alpha = _args->alpha;
  RecordAlpha();
  if (Skipping()) {
    img->SetAlpha(alpha);
    OnImageFadeInComplete();
  } else {
    Track(RawImageFade(img, alpha).SetDelay(_args->DelayTime), [this] { OnImageFadeInComplete(); });
  }
}

void ImageFadeIn::RaiseGroup() const {
  // Only a picture that has come in whole goes to the top: raised while it
  // is still transparent, its group would hide what is above it now (a
  // covering mask, the people on the layers) and show what lies under it
  // (the picture it replaces) until the fade is over.
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  if (!canvas) return;
  switch (static_cast<ENUM_IMAGE_TYPE>(_args->ImageType)) {
    case ENUM_IMAGE_TYPE::Item: canvas->UpdateChildLayer(static_cast<int>(ENUM_BACKCANVAS_CHILD::LAYER)); break;
    case ENUM_IMAGE_TYPE::FG: canvas->UpdateChildLayer(static_cast<int>(ENUM_BACKCANVAS_CHILD::FG)); break;
    case ENUM_IMAGE_TYPE::BG:
      if (_args->IsAdjustLayer) canvas->UpdateChildLayer(static_cast<int>(ENUM_BACKCANVAS_CHILD::BG));
      break;
    default: break;
  }
}

void ImageFadeIn::RecordAlpha() const {
  const std::string alpha = BGActionArgs::NumberText(_args->alpha);
  switch (static_cast<ENUM_IMAGE_TYPE>(_args->ImageType)) {
    case ENUM_IMAGE_TYPE::Item: StageRecord::Update(ENUM_SAVE_COMMAND::Item, alpha); break;
    case ENUM_IMAGE_TYPE::FG: StageRecord::Update(ENUM_SAVE_COMMAND::FG, alpha); break;
    case ENUM_IMAGE_TYPE::BG: {
      const std::string text = StageRecord::GetBG(_bgseed);
      if (text.empty()) break;
      BGActionArgs record;
      if (!record.StrToParam(text)) break;  // a damaged entry stays as it is
      record.Alpha = _args->alpha;
      StageRecord::AddBG(_bgseed, record.ToString());
      break;
    }
    default: break;
  }
}

void ImageFadeIn::OnImageFadeInComplete() {
  RecordAlpha();
  RaiseGroup();
  OnTweenComplete();
}

}  // namespace avg
