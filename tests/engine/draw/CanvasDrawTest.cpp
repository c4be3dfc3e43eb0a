/*
 * Builds small canvas trees, composes a frame and reads single pixels back to check what was
 * drawn. Each test gets a fresh runtime, painter and render system from DrawTest, adds an Overlay
 * canvas and hangs nodes under it with Img or Box. Draw composes the tree as it stands, so a test
 * can change a node and draw again to see the effect. Tests that loop over a table destroy the
 * canvas after each case, since a leftover one would be drawn along with the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/Shadow.h"
#include "engine/render/QuadBatch.h"
#include "tests/engine/draw/DrawFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

class render_CanvasDraw : public DrawTest {};

// The texture (0.5, 1, 1) times the tint (1, 0.5, 0) gives (0.5, 0.5, 0), channel by channel. The
// rect is 60 x 40 about the centre, so its left edge is at x = -30 and the probes at -29 and -31
// straddle it.
TEST_F(render_CanvasDraw, TintMultipliesTheSprite) {
  GameObject* canvas = Overlay();
  auto tex = std::make_shared<Texture>(32, 32, "grey");
  tex->Fill({0.5f, 1, 1, 1});
  Image* img = Img(canvas, "I", 0, 0, 60, 40, {1, 0.5f, 0, 1});
  img->SetSprite(Sprite::Whole(tex));
  Draw();
  Expect(0, 0, {0.5f, 0.5f, 0, 1}, "sprite times tint");
  Expect(50, 0, kBlack, "outside the rect");
  Expect(-29, 19, {0.5f, 0.5f, 0, 1}, "near the top-left corner, inside");
  Expect(-31, 0, kBlack, "just left of the rect");
}

TEST_F(render_CanvasDraw, AlphaBlendsOverWhatIsBelow) {
  GameObject* canvas = Overlay();
  Img(canvas, "Under", 0, 0, 100, 100, kRed);
  // Alpha 0.5 keeps half of what is below: 0.5 * blue + 0.5 * red = (0.5, 0, 0.5). This image ends
  // at x = 25, the red one at 50, so 40 is red alone.
  Img(canvas, "Over", 0, 0, 50, 50, {0, 0, 1, 0.5f});
  Draw();
  Expect(0, 0, {0.5f, 0, 0.5f, 1}, "half blue over red");
  Expect(40, 0, kRed, "red alone");
}

TEST_F(render_CanvasDraw, LaterSiblingsDrawOnTop) {
  GameObject* canvas = Overlay();
  Img(canvas, "A", -10, 0, 60, 60, kRed);
  Image* b = Img(canvas, "B", 10, 0, 60, 60, kGreen);
  Draw();
  Expect(0, 0, kGreen, "B is later");
  Expect(-30, 0, kRed, "A where B is not");
  b->Owner().SetAsFirstSibling();
  Draw();
  Expect(0, 0, kRed, "A is later now");
  Expect(30, 0, kGreen, "B where A is not");
}

// The order is depth first: P, its child C, then Later. Later spans x 10..50 and overlaps P, which
// ends at 40, so the probe at 30 shows it over P.
TEST_F(render_CanvasDraw, ChildrenDrawOverTheirParent) {
  GameObject* canvas = Overlay();
  Image* parent = Img(canvas, "P", 0, 0, 80, 80, kRed);
  Img(&parent->Owner(), "C", 0, 0, 20, 20, kBlue);
  Img(canvas, "Later", 30, 0, 40, 40, kGreen);
  Draw();
  Expect(0, 0, kBlue, "child over parent");
  Expect(-30, 0, kRed, "parent");
  Expect(30, 0, kGreen, "a later sibling of the parent covers it");
}

// The mask spans -20..20 both ways and draws nothing itself. The probe at x = 25 lies within both
// the child (to 60) and the grandchild (20..40), so black there proves that clipping reaches
// deeper than direct children.
TEST_F(render_CanvasDraw, RectMaskClipsDescendants) {
  GameObject* canvas = Overlay();
  GameObject* mask = Box(canvas, "Mask", 0, 0, 40, 40);
  mask->AddComponent<RectMask>();
  Image* child = Img(mask, "Child", 0, 0, 120, 120, kRed);
  Img(&child->Owner(), "Grandchild", 30, 0, 20, 20, kGreen);
  Draw();
  Expect(0, 0, kRed, "inside the mask");
  Expect(15, 15, kRed, "inside the mask's corner");
  Expect(25, 0, kBlack, "grandchild cut at the mask's edge");
  Expect(0, 30, kBlack, "outside the mask");
  Expect(-50, -50, kBlack, "far outside the mask");
}

TEST_F(render_CanvasDraw, NestedMasksIntersectAndTurnWithTheirObject) {
  GameObject* canvas = Overlay();
  GameObject* outer = Box(canvas, "Outer", -10, 0, 60, 60);
  outer->AddComponent<RectMask>();
  // Positions are relative to the parent: Inner's centre is at -10 + 20 = 10, so it spans x
  // -20..40 while Outer spans -40..20. Only the overlap -20..20 may show; -30 is in Outer alone
  // and 30 in Inner alone.
  GameObject* inner = Box(outer, "Inner", 20, 0, 60, 60);
  inner->AddComponent<RectMask>();
  Img(inner, "Fill", 0, 0, 200, 200, kWhite);
  Draw();
  Expect(0, 0, kWhite, "in both");
  Expect(-30, 0, kBlack, "outside the inner mask");
  Expect(30, 0, kBlack, "outside the outer mask");

  GameObject* other = Overlay("Turned");
  GameObject* turned = Box(other, "Diamond", 100, 0, 40, 40);
  // A 40 x 40 square turned by 45 degrees reaches 20 * 1.414 = 28.3 along the axes. So (0, 26)
  // from its centre is inside only when turned, and (18, 18) only when not turned, as 18 + 18 >
  // 28.3. Clipping to the unturned rect would fail both probes.
  turned->SetLocalEuler({0, 0, 45});
  turned->AddComponent<RectMask>();
  Img(turned, "Fill", 0, 0, 200, 200, kGreen);
  Draw();
  Expect(100, 0, kGreen, "centre of the turned mask");
  Expect(100, 26, kGreen, "along the diagonal, inside the diamond");
  Expect(118, 18, kBlack, "the square's corner is outside once turned");
}

TEST_F(render_CanvasDraw, HalfTurnAboutYOrXMirrors) {
  struct Case {
    const char* what;
    Vec3 euler;
    Vec3 scale;
    bool vertical;
    Color probeA, probeB;  // at left/right (or top/bottom)
  } cases[] = {
      {"no turn", {0, 0, 0}, {1, 1, 1}, false, kRed, kBlue},
      {"180 about y mirrors left-right", {0, 180, 0}, {1, 1, 1}, false, kBlue, kRed},
      {"180 about x mirrors top-bottom", {180, 0, 0}, {1, 1, 1}, true, kBlue, kRed},
      {"z scale 0 is ignored", {0, 180, 0}, {1, 1, 0}, false, kBlue, kRed},
      {"180 about z turns both", {0, 0, 180}, {1, 1, 1}, false, kBlue, kRed},
      {"negative x scale mirrors", {0, 0, 0}, {-1, 1, 1}, false, kBlue, kRed},
  };
  for (const Case& c : cases) {
    GameObject* canvas = Overlay();
    Image* img = Img(canvas, "I", 0, 0, 80, 80, kWhite);
    // The split has to run along the axis that the case mirrors: for a turn about x the halves lie
    // top and bottom, as a left-right split would look the same after it.
    img->SetSprite(Sprite::Whole(Halves(kRed, kBlue, c.vertical)));
    img->Owner().SetLocalEuler(c.euler);
    img->Owner().SetLocalScale(c.scale);
    Draw();
    if (c.vertical) {
      Expect(0, 20, c.probeA, c.what);
      Expect(0, -20, c.probeB, c.what);
    } else {
      Expect(-20, 0, c.probeA, c.what);
      Expect(20, 0, c.probeB, c.what);
    }
    GameObject::DestroyImmediate(canvas);
  }
}

TEST_F(render_CanvasDraw, QuarterTurnAboutZRotates) {
  GameObject* canvas = Overlay();
  // The 80 x 40 rect becomes 40 x 80, so x = 30 is inside before the turn and outside after it.
  // The left half's centre (-20, 0) turns to (0, -20).
  Image* img = Img(canvas, "I", 0, 0, 80, 40, kWhite);
  img->SetSprite(Sprite::Whole(Halves(kRed, kBlue)));
  img->Owner().SetLocalEuler({0, 0, 90});  // counter-clockwise: the left half goes down
  Draw();
  Expect(0, -20, kRed, "left half now below");
  Expect(0, 20, kBlue, "right half now above");
  Expect(30, 0, kBlack, "the rect is 40 wide once turned");
}

// Over black, a white image's channels equal its total alpha: 0.5 under Outer, and 0.5 * 0.5 =
// 0.25 under Outer and Inner.
TEST_F(render_CanvasDraw, CanvasGroupAlphaMultipliesDownTheTree) {
  GameObject* canvas = Overlay();
  GameObject* outer = Box(canvas, "Outer", 0, 0, 200, 100);
  outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* a = Img(outer, "A", -50, 0, 40, 40, kWhite);
  GameObject* inner = Box(outer, "Inner", 50, 0, 40, 40);
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Img(inner, "B", 0, 0, 40, 40, kWhite);
  GameObject* reset = Box(outer, "Reset", 0, 30, 20, 20);
  auto* g = reset->AddComponent<CanvasGroup>();
  // Reset sits under Outer too, but this drops the 0.5 it would inherit; its own alpha is not set,
  // so C comes out full white.
  g->SetIgnoreParentGroups(true);
  Img(reset, "C", 0, 0, 20, 20, kWhite);
  Draw();
  Expect(-50, 0, {0.5f, 0.5f, 0.5f, 1}, "one group");
  Expect(50, 0, {0.25f, 0.25f, 0.25f, 1}, "two groups multiply");
  Expect(0, 30, kWhite, "a group that ignores its parents");
  a->SetAlpha(0.5f);
  Draw();
  Expect(-50, 0, {0.25f, 0.25f, 0.25f, 1}, "graphic alpha times group alpha");
}

TEST_F(render_CanvasDraw, FillAmountsCutTheImage) {
  struct Case {
    const char* what;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    // One point in the part that stays and one in the part cut away. The rect spans -40..40, so a
    // horizontal 0.25 leaves 20 units: -40..-20 from the left, 20..40 from the right. The radial
    // 0.75 runs clockwise from the bottom through the left and the top, which leaves the
    // bottom-right quadrant (20, -20) empty.
    Vec2 inside, outside;
  } cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, {-30, 0}, {0, 0}},
      {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, {30, 0}, {0, 0}},
      {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, {0, -20}, {0, 20}},
      {"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, {0, 20}, {0, -20}},
      {"radial quarter clockwise from the top", FillMethod::Radial360, 2, true, 0.25f, {20, 20}, {-20, 20}},
      {"radial quarter counter-clockwise from the top", FillMethod::Radial360, 2, false, 0.25f, {-20, 20}, {20, 20}},
      {"radial three quarters from the bottom", FillMethod::Radial360, 0, true, 0.75f, {20, 20}, {20, -20}},
  };
  for (const Case& c : cases) {
    GameObject* canvas = Overlay();
    Image* img = Img(canvas, "I", 0, 0, 80, 80, kGreen);
    img->SetType(ImageType::Filled);
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    img->SetFillClockwise(c.clockwise);
    img->SetFillAmount(c.amount);
    Draw();
    Expect(c.inside.x, c.inside.y, kGreen, c.what);
    Expect(c.outside.x, c.outside.y, kBlack, c.what);
    GameObject::DestroyImmediate(canvas);
  }
}

TEST_F(render_CanvasDraw, FilledHorizontalShowsTheMatchingPartOfTheSprite) {
  GameObject* canvas = Overlay();
  Image* img = Img(canvas, "I", 0, 0, 80, 40, kWhite);
  img->SetSprite(Sprite::Whole(Halves(kRed, kBlue)));
  img->SetType(ImageType::Filled);
  img->SetFillMethod(FillMethod::Horizontal);
  img->SetFillOrigin(1);
  // Origin 1 with half the width leaves x 0..40. The texture coordinates are cut along with the
  // rect, so that span keeps the blue half in its place.
  img->SetFillAmount(0.5f);
  Draw();
  Expect(20, 0, kBlue, "the right half of the sprite, where it was");
  Expect(-20, 0, kBlack, "the left part is not drawn");
}

TEST_F(render_CanvasDraw, RawImageUvRectPicksPartOfTheTexture) {
  GameObject* canvas = Overlay();
  auto* raw = Box(canvas, "R", 0, 0, 80, 80)->AddComponent<RawImage>();
  raw->SetTexture(Halves(kRed, kBlue, true));  // red on top, blue below
  raw->SetUvRect({0, 0, 1, 0.5f});             // origin bottom-left: the lower half
  Draw();
  Expect(0, 30, kBlue, "top of the rect shows the texture's middle");
  Expect(0, -30, kBlue, "bottom of the rect shows the texture's bottom");
  raw->SetUvRect({0, 0.5f, 1, 0.5f});
  Draw();
  Expect(0, 0, kRed, "the upper half");
}

TEST_F(render_CanvasDraw, AtlasSpriteShowsOnlyItsRect) {
  GameObject* canvas = Overlay();
  auto atlas = Halves(kRed, kBlue);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = atlas;
  sprite->x = 32;
  sprite->width = 32;
  sprite->height = 64;
  Image* img = Img(canvas, "I", 0, 0, 60, 60, kWhite);
  img->SetSprite(sprite);
  Draw();
  Expect(-25, 0, kBlue, "left edge");
  Expect(25, 0, kBlue, "right edge");
}

TEST_F(render_CanvasDraw, InactiveAndDisabledDrawNothing) {
  GameObject* canvas = Overlay();
  Image* a = Img(canvas, "A", -40, 0, 30, 30, kRed);
  Image* b = Img(canvas, "B", 40, 0, 30, 30, kRed);
  a->Owner().SetActive(false);
  b->SetEnabled(false);
  Draw();
  Expect(-40, 0, kBlack, "inactive object");
  Expect(40, 0, kBlack, "disabled image");
  canvas->SetActive(false);
  a->Owner().SetActive(true);
  Draw();
  Expect(-40, 0, kBlack, "inactive canvas");
}

TEST_F(render_CanvasDraw, OverlayCanvasesDrawInSortingOrder) {
  // High is created before Low, so drawing in creation order would put the red on top; the sorting
  // order of 5 has to win over Low's default.
  GameObject* high = Overlay("High");
  high->GetComponent<Canvas>()->SetSortingOrder(5);
  Img(high, "H", 0, 0, 40, 40, kGreen);
  GameObject* low = Overlay("Low");
  Img(low, "L", 0, 0, 80, 80, kRed);
  Draw();
  Expect(0, 0, kGreen, "the higher sorting order is in front");
  Expect(30, 0, kRed, "the lower one around it");
}

TEST_F(render_CanvasDraw, ImageShadowAndMaterial) {
  GameObject* canvas = Overlay();
  Image* img = Img(canvas, "I", 0, 0, 40, 40, kRed);
  auto* shadow = img->Owner().AddComponent<Shadow>();
  shadow->SetEffectColor({0, 0, 1, 1});
  // The shadow is the 40 x 40 shape moved by (10, -10), so it spans x -10..30 and y -30..10. The
  // probe (25, -25) is in it but past the image's edge at 20.
  shadow->SetEffectDistance({10, -10});
  Draw();
  Expect(0, 0, kRed, "the image over its shadow");
  Expect(25, -25, kBlue, "shadow offset right and down");
  Expect(-25, 25, kBlack, "no shadow up-left");

  auto gray = std::make_shared<Material>("ColorMix", "gray");
  gray->SetFloat("_Gray", 1);
  Image* tex = Img(canvas, "T", 100, 0, 40, 40, kWhite);
  auto red = std::make_shared<Texture>(16, 16, "red");
  red->Fill(kRed);
  tex->SetSprite(Sprite::Whole(red));
  tex->SetMaterial(gray);
  Draw();
  Expect(100, 0, {0.3f, 0.3f, 0.3f, 1}, "gray material on a sprite");
  // The same material object is changed in place, with no new SetMaterial call, so a filtered
  // picture kept from the last Draw must not be used again.
  gray->SetFloat("_Gray", 0);
  Draw();
  Expect(100, 0, kRed, "material settings changed: filtered again");
}

TEST_F(render_CanvasDraw, TexturesUploadOnceAcrossFrames) {
  GameObject* canvas = Overlay();
  auto tex = std::make_shared<Texture>(16, 16, "t");
  tex->Fill(kRed);
  for (int i = 0; i < 5; ++i) Img(canvas, "I", -100.0f + i * 40, 0, 30, 30, kWhite)->SetSprite(Sprite::Whole(tex));
  Draw();
  Draw();
  Draw();
  EXPECT_EQ(painter->UploadCount(), 1u);
  // Changing a pixel makes the uploaded copy stale, which costs exactly one more upload at the
  // next Draw, not one for each of the five images.
  tex->SetPixel(0, 0, kGreen);
  Draw();
  EXPECT_EQ(painter->UploadCount(), 2u);
}

// A batch of fixed quads (what a particle emitter draws each frame).
class FixedBatch : public QuadBatch {
 public:
  const Sprite* BatchSprite() const override { return sprite.get(); }
  void Add(Vec2 center, Vec2 half, Color c) { quads_.push_back({center, half, 0, c}); }
  std::shared_ptr<Sprite> sprite;
};

TEST_F(render_CanvasDraw, ABatchDrawsThroughItsMaterialAndNotAtAllWhenSwitchedOff) {
  auto green = std::make_shared<Texture>(4, 4, "green");
  green->Fill({0, 1, 0, 1});
  auto white = std::make_shared<Texture>(4, 4, "white");
  white->Fill({1, 1, 1, 1});
  struct Case {
    const char* what;
    std::function<std::shared_ptr<Material>()> material;
    bool enabled;
    Color expected;
  };
  // With the batch switched on, the expected value is the quad's (1, 1, 0) times the material's
  // colour or texture: the tint (1, 0, 1) gives (1, 0, 0), the main colour (0, 1, 1) gives (0, 1,
  // 0). The white sprite changes nothing.
  const Case cases[] = {
      {"no material: the quad's own colour", [] { return nullptr; }, true, {1, 1, 0, 1}},
      {"the tint colour multiplies",
       [] {
         auto m = std::make_shared<Material>("Unlit", "tinted");
         m->SetColor("_TintColor", {1, 0, 1, 1});
         m->SetColor("_Color", {0, 0, 0, 1});  // the tint wins over it
         return m;
       },
       true, {1, 0, 0, 1}},
      {"the main colour when there is no tint",
       [] {
         auto m = std::make_shared<Material>("Unlit", "coloured");
         m->SetColor("_Color", {0, 1, 1, 1});
         return m;
       },
       true, {0, 1, 0, 1}},
      {"the main texture replaces the sprite",
       [&] {
         auto m = std::make_shared<Material>("Unlit", "textured");
         m->SetTexture("_MainTex", green);
         return m;
       },
       true, {0, 1, 0, 1}},
      {"switched off: nothing", [] { return nullptr; }, false, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* canvas = Overlay();
    GameObject* node = Box(canvas, "Sparks", 0, 0, 100, 100);
    auto* batch = node->AddComponent<FixedBatch>();
    batch->sprite = Sprite::Whole(white);
    batch->Add({0, 0}, {10, 10}, {1, 1, 0, 1});
    batch->SetSharedMaterial(c.material());
    batch->SetRendererEnabled(c.enabled);
    Draw();
    Expect(0, 0, c.expected, "the quad's middle");
    Expect(30, 0, kBlack, "beside it");
    GameObject::Destroy(canvas);
    // Gives the runtime a frame to carry out the Destroy. If the old canvas lived on, its quad
    // would still show in the next case, above all in the last one, which expects black.
    rt->RunFrames(1);
  }
}

}  // namespace
