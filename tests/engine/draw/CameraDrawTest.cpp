/*
 * Draws small scenes through cameras and checks single pixels of the result. Points given to
 * Expect are design pixels measured from the centre of the screen, with y upwards. Cameras draw in
 * order of depth, each with its own clear mode, trees and post effects, and overlay canvases come
 * after them. The tests move quads, sprites and canvases through this path, once into a texture,
 * and finally check that pointer raycasts agree with the picture.
 */
#include <gtest/gtest.h>

#include "engine/canvas/EventSystem.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/render/Camera.h"
#include "tests/engine/draw/DrawFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

class render_CameraDraw : public DrawTest {
 protected:
  // A camera whose view is the design size in world units (1 unit = 1 pixel).
  Camera* MakeCamera(const char* name, float depth, CameraClearFlags clear, Color bg = kBlack) {
    auto* cam = GameObject::Create(name)->AddComponent<Camera>();
    // The orthographic size is half the height of the view, so kH / 2 shows kH units over kH
    // pixels.
    cam->SetOrthographicSize(kH / 2.0f);
    cam->SetDepth(depth);
    cam->SetClearFlags(clear);
    cam->SetBackgroundColor(bg);
    return cam;
  }
  // A world-space quad (plain colour image on a world-space canvas).
  GameObject* WorldQuad(const char* name, float x, float y, float w, float h, Color c) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    root->MakeRect();
    root->SetSizeDelta({w, h});
    root->SetLocalPosition({x, y, 0});
    root->AddComponent<Image>()->SetColor(c);
    return root;
  }
  // Returns a new material on each call, so a test can change its values without touching
  // another's.
  std::shared_ptr<Material> Gray() {
    auto m = std::make_shared<Material>("ColorMix", "gray");
    m->SetFloat("_Gray", 1);
    return m;
  }
};

TEST_F(render_CameraDraw, CamerasCompositeInDepthOrder) {
  Camera* back = MakeCamera("Back", 0, CameraClearFlags::SolidColor, kBlue);
  Camera* front = MakeCamera("Front", 1, CameraClearFlags::Nothing);
  // A covers x from -70 to -10 and B from -30 to 30. The points checked, -60 and 0, lie outside
  // the overlap, so each shows one quad alone.
  GameObject* a = WorldQuad("A", -40, 0, 60, 60, kRed);
  GameObject* b = WorldQuad("B", 0, 0, 60, 60, kGreen);
  back->AddTree(a);
  front->AddTree(b);
  Draw();
  Expect(-60, 0, kRed, "back camera's tree");
  Expect(0, 0, kGreen, "front camera's tree on top");
  Expect(100, 50, kBlue, "back camera's clear colour");
  // Depth -1 now comes before 0, so this camera draws first and the other one's clear wipes out
  // its quad.
  front->SetDepth(-1);
  Draw();
  Expect(0, 0, kBlue, "order follows depth: the clearing camera now draws last");
  Expect(-60, 0, kRed, "");
}

TEST_F(render_CameraDraw, ClearingCameraHidesEarlierOnes) {
  Camera* back = MakeCamera("Back", 0, CameraClearFlags::SolidColor, kBlue);
  back->AddTree(WorldQuad("A", 0, 0, 60, 60, kRed));
  Camera* front = MakeCamera("Front", 1, CameraClearFlags::SolidColor, kGreen);
  // Placed away from the centre so that the point checked there shows the clear colour and not
  // this quad.
  front->AddTree(WorldQuad("B", 100, 0, 20, 20, kWhite));
  Draw();
  Expect(0, 0, kGreen, "cleared over");
  // Disabling a camera must also drop its clear, or the red quad would still be covered.
  front->SetEnabled(false);
  Draw();
  Expect(0, 0, kRed, "a disabled camera draws nothing");
}

TEST_F(render_CameraDraw, SizeAndPositionPlaceTheView) {
  Camera* cam = MakeCamera("Cam", 0, CameraClearFlags::SolidColor);
  cam->AddTree(WorldQuad("Q", 0, 0, 20, 20, kRed));
  cam->Owner().SetLocalPosition({50, 0, -10});
  Draw();
  Expect(-50, 0, kRed, "camera moved right: the quad moves left");
  Expect(0, 0, kBlack, "");
  cam->SetOrthographicSize(kH / 4.0f);  // zoom in twice
  Draw();
  // Halving the view doubles everything: the centre goes from -50 to -100 and the width from 20 to
  // 40, so the quad covers -120 to -80. Both points lie inside that, but outside the -110 to -90
  // it would cover at its old width.
  Expect(-100 + 15, 0, kRed, "twice as large, twice as far");
  Expect(-100 - 15, 0, kRed, "");
}

TEST_F(render_CameraDraw, CameraWithoutTreesDrawsUnclaimedRoots) {
  Camera* all = MakeCamera("All", 0, CameraClearFlags::SolidColor);
  Camera* other = MakeCamera("Other", 1, CameraClearFlags::Nothing);
  WorldQuad("Free", -60, 0, 30, 30, kRed);
  GameObject* claimed = WorldQuad("Claimed", 60, 0, 30, 30, kGreen);
  other->AddTree(claimed);
  // The claim on a tree holds even while its camera is disabled, so the tree is drawn by no one.
  other->SetEnabled(false);
  Draw();
  Expect(-60, 0, kRed, "free roots are drawn");
  Expect(60, 0, kBlack, "a tree assigned to a camera is not drawn by another");
  (void)all;
}

TEST_F(render_CameraDraw, PostEffectMixesTheCamerasPictureOnly) {
  Camera* cam = MakeCamera("Cam", 0, CameraClearFlags::SolidColor);
  cam->AddTree(WorldQuad("Q", -50, 0, 40, 40, kRed));
  cam->AddPostEffect(Gray());
  GameObject* overlay = Overlay();
  Img(overlay, "UI", 50, 0, 40, 40, kRed);
  Draw();
  // Pure red turns into 0.3 in each channel, the weight of red in the brightness sum.
  Expect(-50, 0, {0.3f, 0.3f, 0.3f, 1}, "camera picture turned gray");
  Expect(50, 0, kRed, "overlay canvases draw after the post effects");

  auto brown = std::make_shared<Material>("ColorMix", "brown");
  brown->SetFloat("_Brown", 1);
  cam->ClearPostEffects();
  cam->AddPostEffect(brown);
  Draw();
  // Only the order of the channels is checked, so the exact tint can change without breaking the
  // test.
  Color c = At(-50, 0);
  EXPECT_GT(c.r, c.g) << "brown: more red than green";
  EXPECT_GT(c.g, c.b) << "brown: more green than blue";
  // Changes the material already attached to the camera; the next draw must pick up the new value
  // without adding the effect again.
  brown->SetFloat("_Amount", 0);
  Draw();
  Expect(-50, 0, kRed, "amount 0: normal colours");
}

TEST_F(render_CameraDraw, PostEffectCoversEarlierCamerasOnTheSameTarget) {
  Camera* back = MakeCamera("Back", 0, CameraClearFlags::SolidColor);
  back->AddTree(WorldQuad("A", -50, 0, 40, 40, kGreen));
  Camera* front = MakeCamera("Front", 1, CameraClearFlags::Nothing);
  front->AddTree(WorldQuad("B", 50, 0, 40, 40, kRed));
  // Attached to the front camera alone, yet the back camera's green turns gray too, because both
  // draw to the screen and the effect works on the whole picture so far. Green becomes 0.59 and
  // red 0.3.
  front->AddPostEffect(Gray());
  Draw();
  Expect(-50, 0, {0.59f, 0.59f, 0.59f, 1}, "the whole screen, as the colour mode needs");
  Expect(50, 0, {0.3f, 0.3f, 0.3f, 1}, "");
}

TEST_F(render_CameraDraw, RenderTextureTargetShownByARawImage) {
  auto rt = std::make_shared<RenderTexture>(kW, kH, "rt");
  Camera* cam = MakeCamera("ToTexture", 0, CameraClearFlags::SolidColor, kBlue);
  cam->SetTargetTexture(rt);
  cam->AddTree(WorldQuad("Q", -80, 0, 80, 80, kRed));
  GameObject* overlay = Overlay();
  // The box is half the texture's size, so the quad centred at -80 and 80 wide appears at -40 and
  // 40 wide.
  auto* raw = Box(overlay, "Show", 0, 0, kW / 2.0f, kH / 2.0f)->AddComponent<RawImage>();
  raw->SetTexture(rt);
  Draw();
  Expect(0, 0, kBlue, "the texture's clear colour, shown half size");
  Expect(-40, 0, kRed, "its quad, half size and half as far");
  Expect(-100, 0, kBlack, "the screen itself is untouched by that camera");
  // The pixels are fetched from the painter before GetPixel is used; without them the next check
  // would mean nothing, so the test stops here on failure.
  ASSERT_TRUE(painter->ReadBack(*rt));
  // Read at the texture's full size, where the quad is still 80 pixels left of the centre.
  EXPECT_NEAR(rt->GetPixel(kW / 2 - 80, kH / 2).r, 1, 0.02f);
}

TEST_F(render_CameraDraw, CameraCanvasDrawsFittedInItsCamerasOrder) {
  Camera* back = MakeCamera("Back", 0, CameraClearFlags::SolidColor);
  GameObject* canvas = Overlay("CamCanvas");
  auto* c = canvas->GetComponent<Canvas>();
  c->SetRenderMode(RenderMode::ScreenSpaceCamera);
  c->SetWorldCamera(back);
  canvas->SetLocalPosition({500, 500, 0});  // placement follows the camera, not the root
  Img(canvas, "I", 30, 0, 40, 40, kRed);
  // The effect serves as a marker: a gray image must have been drawn by this camera, while the
  // overlay image keeps its colour.
  back->AddPostEffect(Gray());
  GameObject* overlay = Overlay("Top");
  Img(overlay, "O", -30, 0, 40, 40, kGreen);
  Draw();
  Expect(30, 0, {0.3f, 0.3f, 0.3f, 1}, "drawn by its camera (post effect applies)");
  Expect(-30, 0, kGreen, "overlay on top, unaffected");
}

TEST_F(render_CameraDraw, SpriteRendererUsesPixelsPerUnitPivotAndFlips) {
  Camera* cam = MakeCamera("Cam", 0, CameraClearFlags::SolidColor);
  // The view is then kH / 100 units high over kH pixels, and a sprite of 0.64 units covers 64
  // pixels. The camera has no tree of its own, so it draws the sprite as an unclaimed root.
  cam->SetOrthographicSize(kH / 200.0f);  // 100 pixels a unit
  GameObject* o = GameObject::Create("Logo");
  auto* sr = o->AddComponent<SpriteRenderer>();
  auto sprite = Sprite::Whole(Halves(kRed, kBlue));  // 64 px, 0.64 units
  sprite->pivot = {0, 0};
  sr->SetSprite(sprite);
  Draw();
  Expect(10, 10, kRed, "pivot at the bottom-left: the sprite is up and right of the origin");
  Expect(50, 10, kBlue, "");
  Expect(-10, -10, kBlack, "");
  // The halves swap places inside the same area: the sprite still starts at the origin and is not
  // mirrored to its other side.
  sr->SetFlipX(true);
  Draw();
  Expect(10, 10, kBlue, "flipped");
  Expect(50, 10, kRed, "");
  (void)cam;
}

TEST_F(render_CameraDraw, ScreenPointsHitCameraCanvasesWhereTheyAreDrawn) {
  Camera* cam = MakeCamera("Cam", 0, CameraClearFlags::SolidColor);
  GameObject* canvas = Overlay("CamCanvas");
  auto* c = canvas->GetComponent<Canvas>();
  c->SetRenderMode(RenderMode::ScreenSpaceCamera);
  c->SetWorldCamera(cam);
  // Moves the root far from where the canvas is drawn, so a raycast that used the root's position
  // would miss the image.
  canvas->SetLocalPosition({500, 500, 0});
  Image* img = Img(canvas, "I", 60, 30, 40, 40, kRed);
  Draw();
  Expect(60, 30, kRed, "drawn relative to the canvas");
  // Screen pixels have their origin at the bottom-left.
  const Vec2 screen{kW / 2.0f + 60, kH / 2.0f + 30};
  bool hit = false;
  // The point may lie over more than one object, so the image only has to be among the results,
  // not first.
  for (const RaycastResult& r : EventSystem::RaycastAll(screen)) hit = hit || r.gameObject.Get() == &img->Owner();
  EXPECT_TRUE(hit) << "the raycast finds the image where it is drawn";
  bool miss = false;
  // Near the bottom-left corner of the screen, far from the image, which shows that the hit above
  // depends on the position.
  for (const RaycastResult& r : EventSystem::RaycastAll({10, 10})) miss = miss || r.gameObject.Get() == &img->Owner();
  EXPECT_FALSE(miss);
}

}  // namespace
