/*
 * Finds or builds the simple shape shared by both kinds of mask: a root rectangle with an "Image"
 * child that carries a raw image.
 */
#include "src/stage/masks/PooledMask.h"

#include "engine/canvas/RawImage.h"

namespace avg {

engine::RawImage* MaskImageOf(engine::GameObject* obj) {
  engine::GameObject* child = obj ? obj->FindChild("Image") : nullptr;
  return child ? child->GetComponent<engine::RawImage>() : nullptr;
}

void CentreMaskRect(engine::GameObject& obj) {
  // An existing rectangle keeps the anchors its template gave it.
  if (obj.HasRect()) return;
  obj.SetAnchorMin({0.5f, 0.5f});
  obj.SetAnchorMax({0.5f, 0.5f});
  obj.SetPivot({0.5f, 0.5f});
}

engine::RawImage* AddPlainMaskImage(engine::GameObject& obj, MaskImageLayout layout) {
  engine::GameObject* child = obj.FindChild("Image");
  if (!child) child = engine::GameObject::Create("Image", &obj);
  if (layout == MaskImageLayout::FillsMask) {
    // With the anchors on opposite corners, a size delta of zero means exactly the mask's size,
    // and the image follows when the mask is resized.
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetPivot({0.5f, 0.5f});
    child->SetSizeDelta({0, 0});
    child->SetAnchoredPosition({0, 0});
  } else {
    child->SetAnchorMin({0.5f, 0.5f});
    child->SetAnchorMax({0.5f, 0.5f});
    child->SetPivot({0.5f, 0.5f});
  }
  // Added without looking for an existing one, so call this only after MaskImageOf gave null.
  engine::RawImage* image = child->AddComponent<engine::RawImage>();
  image->SetColor(engine::Color(0, 0, 0, 1));
  image->SetRaycastTarget(false);
  return image;
}

}  // namespace avg
