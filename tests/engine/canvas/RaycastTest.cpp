/*
 * Checks which graphics lie under a screen point and in what order. Tests build small hierarchies,
 * convert canvas points to pixels with Screen, and compare the names given by HitNames, front
 * object first. Rules are probed by changing a property and repeating the query: sorting,
 * exclusion through flags, groups, filters and masks, transforms, screen size, and the ray that
 * camera canvases need.
 */
#include <functional>

#include "CanvasFixture.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RaycastFilter.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/Text.h"

using namespace engine;
using canvastest::CanvasTest;

namespace {

using Names = std::vector<std::string>;

// Accepts points in the left half of its object only.
class LeftHalfOnly : public RaycastFilter {
 public:
  // With a centred pivot, local x below 0 is the left half. For an object at x = 20 the point 30
  // gives local x = 10 and is refused.
  bool IsRaycastLocationValid(Vec2, Vec2 local) const override { return local.x < 0; }
};

class RaycastTest : public CanvasTest {};

TEST_F(RaycastTest, HitsComeFrontToBackBySiblingOrderAndCanvasSorting) {
  // back (200x200) with a child; front overlaps both; all under the centre.
  GameObject* back = ImageAt("back", canvasObject, {0, 0}, {200, 200});
  ImageAt("backChild", back, {0, 0}, {50, 50});
  ImageAt("front", canvasObject, {50, 0}, {200, 200});
  // At 0 the three overlap: a later sibling lies over an earlier one, and a child over its parent.
  // At -90 both backChild (-25 to 25) and front (-50 to 150) are missed.
  EXPECT_EQ(HitNames(Screen({0, 0})), (Names{"front", "backChild", "back"}));
  // Outside front: only the back pair.
  EXPECT_EQ(HitNames(Screen({-90, 0})), (Names{"back"}));
  EXPECT_EQ(HitNames(Screen({500, 300})), Names{});

  // Moving the back to the last sibling puts it (and its child) in front.
  back->SetAsLastSibling();
  EXPECT_EQ(HitNames(Screen({0, 0})), (Names{"backChild", "back", "front"}));

  // A second canvas made later is in front; a lower sorting order sends it behind.
  GameObject* other = GameObject::Create("Other");
  Canvas* otherCanvas = other->AddComponent<Canvas>();
  ImageAt("popup", other, {0, 0}, {10, 10});
  EXPECT_EQ(HitNames(Screen({0, 0})).front(), "popup");
  otherCanvas->SetSortingOrder(-1);
  EXPECT_EQ(HitNames(Screen({0, 0})).back(), "popup");

  // A nested canvas with its own sorting order jumps ahead of its siblings.
  GameObject* nested = Rect("nested", canvasObject, {0, 0}, {10, 10});
  nested->SetAsFirstSibling();
  Canvas* nc = nested->AddComponent<Canvas>();
  ImageAt("nestedImage", nested, {0, 0}, {10, 10});
  EXPECT_EQ(HitNames(Screen({0, 0})).back(), "popup");
  // The nested canvas does not override sorting yet, so its image keeps the place of a first
  // sibling: backChild, back and front come before it, and popup, at order -1, after it.
  EXPECT_EQ(HitNames(Screen({0, 0}))[3], "nestedImage");
  nc->SetOverrideSorting(true);
  nc->SetSortingOrder(5);
  EXPECT_EQ(HitNames(Screen({0, 0})).front(), "nestedImage");
}

TEST_F(RaycastTest, ExcludedObjectsAreNotHit) {
  struct Case {
    const char* what;
    std::function<void(GameObject* panel, GameObject* a, GameObject* b)> change;
    Names expected;
  } cases[] = {
      {"nothing changed", [](GameObject*, GameObject*, GameObject*) {}, {"b", "a", "panel"}},
      {"inactive object", [](GameObject*, GameObject*, GameObject* b) { b->SetActive(false); }, {"a", "panel"}},
      {"inactive parent", [](GameObject* p, GameObject*, GameObject*) { p->SetActive(false); }, {}},
      {"raycast target off",
       [](GameObject*, GameObject* a, GameObject*) { a->GetComponent<Image>()->SetRaycastTarget(false); },
       {"b", "panel"}},
      {"graphic disabled", [](GameObject*, GameObject*, GameObject* b) { b->GetComponent<Image>()->SetEnabled(false); },
       {"a", "panel"}},
      {"group blocks nothing",
       [](GameObject* p, GameObject*, GameObject*) { p->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
       {}},
      {"group blocks nothing, child group ignores parents",
       [](GameObject* p, GameObject*, GameObject* b) {
         // The panel's group takes the whole subtree out of the hits. b's own group breaks the
         // chain to it, so b alone comes back.
         p->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         b->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
       },
       {"b"}},
      {"disabled group counts for nothing",
       [](GameObject* p, GameObject*, GameObject*) {
         auto* g = p->AddComponent<CanvasGroup>();
         g->SetBlocksRaycasts(false);
         g->SetEnabled(false);
       },
       {"b", "a", "panel"}},
      {"group only alpha zero still blocks", [](GameObject* p, GameObject*, GameObject*) { p->AddComponent<CanvasGroup>()->SetAlpha(0); },
       {"b", "a", "panel"}},
      {"filter refuses", [](GameObject*, GameObject* a, GameObject*) { a->AddComponent<LeftHalfOnly>(); }, {"b", "panel"}},
      {"filter on parent applies below",
       [](GameObject* p, GameObject*, GameObject*) { p->AddComponent<LeftHalfOnly>(); },
       {}},
      {"rect mask clips children outside it",
       [](GameObject* p, GameObject*, GameObject*) {
         // a (-30 to 70) and b (-10 to 90) still contain x = 30 by themselves; what removes them
         // is the mask on the panel, shrunk to -10 to 10.
         p->AddComponent<RectMask>();
         p->SetSizeDelta({20, 20});  // the point (30, 0) is now outside the panel
       },
       {}},
  };
  for (auto& c : cases) {
    // panel 400x400 at the centre; a and b 100x100 overlapping at (30, 0).
    GameObject* panel = ImageAt("panel", canvasObject, {0, 0}, {400, 400});
    GameObject* a = ImageAt("a", panel, {20, 0}, {100, 100});
    GameObject* b = ImageAt("b", panel, {40, 0}, {100, 100});
    c.change(panel, a, b);
    EXPECT_EQ(HitNames(Screen({30, 0})), c.expected) << c.what;
    GameObject::DestroyImmediate(panel);
  }
}

TEST_F(RaycastTest, RectMaskKeepsHitsInsideIt) {
  GameObject* view = ImageAt("view", canvasObject, {0, 0}, {100, 100});
  view->AddComponent<RectMask>();
  // The row spans y 30 to 90 and the view ends at 50. y = 40 is in both; y = 70 is inside the row
  // but cut off by the mask.
  ImageAt("row", view, {0, 60}, {100, 60});  // half inside the view
  EXPECT_EQ(HitNames(Screen({0, 40})), (Names{"row", "view"}));
  EXPECT_EQ(HitNames(Screen({0, 70})), Names{});
}

TEST_F(RaycastTest, AlphaThresholdUsesTheSpritePixels) {
  // Left half transparent, right half opaque.
  auto tex = std::make_shared<Texture>(4, 2);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) tex->SetPixel(x, y, Color{1, 1, 1, x < 2 ? 0.0f : 1.0f});
  GameObject* o = ImageAt("icon", canvasObject, {0, 0}, {100, 50});
  auto* img = o->GetComponent<Image>();
  img->SetSprite(Sprite::Whole(tex));
  // By default pixels do not matter, and the transparent half is hit. With a threshold of 0.1, x =
  // -25 (a quarter across, alpha 0) is refused and x = 25 (three quarters, alpha 1) passes.
  EXPECT_EQ(HitNames(Screen({-25, 0})), (Names{"icon"}));
  img->SetAlphaHitTestMinimumThreshold(0.1f);
  EXPECT_EQ(HitNames(Screen({-25, 0})), Names{});
  EXPECT_EQ(HitNames(Screen({25, 0})), (Names{"icon"}));
}

TEST_F(RaycastTest, HitTestFollowsRotationFlipsScaleAndZeroZScale) {
  // A 100x20 bar whose right end is at x = 100 from its pivot on the left.
  GameObject* bar = ImageAt("bar", canvasObject, {0, 0}, {100, 20});
  bar->SetPivot({0, 0.5f});
  // Set after the pivot, so that the pivot itself sits at the canvas centre and the unturned bar
  // covers x 0 to 100.
  bar->SetAnchoredPosition({0, 0});
  struct Case {
    const char* what;
    Vec3 euler;
    Vec3 scale;
    Vec2 hit, miss;
  } cases[] = {
      {"plain", {0, 0, 0}, {1, 1, 1}, {50, 0}, {-50, 0}},
      {"turned 90 degrees about z", {0, 0, 90}, {1, 1, 1}, {0, 50}, {50, 0}},
      {"mirrored by 180 about y", {0, 180, 0}, {1, 1, 1}, {-50, 0}, {50, 0}},
      {"mirrored by 180 about x", {180, 0, 0}, {1, 1, 1}, {50, 0}, {-50, 0}},
      {"x scale 2", {0, 0, 0}, {2, 1, 1}, {150, 0}, {-50, 0}},
      {"z scale 0 is ignored", {0, 0, 0}, {1, 1, 0}, {50, 0}, {-50, 0}},
      {"x scale 0 collapses", {0, 0, 0}, {0, 1, 1}, {1000, 1000}, {50, 0}},
  };
  for (auto& c : cases) {
    bar->SetLocalEuler(c.euler);
    bar->SetLocalScale(c.scale);
    // x = 1000 marks a case without a hit point: a bar of zero width cannot be hit, so just the
    // miss is checked.
    if (c.hit.x != 1000) {
      EXPECT_EQ(HitNames(Screen(c.hit)), (Names{"bar"})) << c.what;
    }
    EXPECT_EQ(HitNames(Screen(c.miss)), Names{}) << c.what;
  }
}

TEST_F(RaycastTest, ScreenMapsToTheDesignSizeScaledToFit) {
  ImageAt("corner", canvasObject, {-590, 310}, {100, 100});  // top-left corner of the design area
  // These are raw pixels, not canvas points. At 2560x1440 the scale is 2, so (20, 1420) is design
  // point (10, 710) and hits, while (10, 710) is (5, 355) and misses. At 1280x1024 the scale is 1
  // with bars of (1024 - 720) / 2 = 152; y = 862 is design y 710, and y = 1014 lies in the upper
  // bar.
  struct Case {
    int w, h;
    Vec2 screen;
    bool hit;
  } cases[] = {
      {1280, 720, {10, 710}, true},   {2560, 1440, {20, 1420}, true}, {2560, 1440, {10, 710}, false},
      // Taller screen: 1280 wide, bars above and below (design area starts at y = 152).
      {1280, 1024, {10, 1024 - 152 - 10}, true}, {1280, 1024, {10, 1014}, false},
  };
  for (auto& c : cases) {
    Screen::SetSize(c.w, c.h);
    EXPECT_EQ(HitNames(c.screen).size(), c.hit ? 1u : 0u) << c.w << "x" << c.h << " at " << c.screen.x << "," << c.screen.y;
  }
}

TEST_F(RaycastTest, CameraCanvasesUseTheInstalledRayAndSitBehindOverlays) {
  GameObject* stage = GameObject::Create("Stage");
  Canvas* sc = stage->AddComponent<Canvas>();
  sc->SetRenderMode(RenderMode::ScreenSpaceCamera);
  stage->SetRectSize({12.8f, 7.2f});
  ImageAt("bg", stage, {0, 0}, {12.8f, 7.2f});
  ImageAt("ui", canvasObject, {0, 0}, {10, 10});
  // The camera side maps screen pixels to world units (100 pixels a unit).
  Canvas::SetScreenRayProvider([](const Canvas&, Vec2 s, ScreenRay& ray) {
    // Pixel (640, 360) becomes x = 0, y = 0, on a ray starting 10 units before the stage plane.
    // 600 pixels to the right is x = 6, inside bg's half width of 6.4.
    ray.origin = Vec3{(s.x - 640) / 100, (s.y - 360) / 100, -10};
    ray.direction = Vec3{0, 0, 1};
    return true;
  });
  EXPECT_EQ(HitNames(Screen({0, 0})), (Names{"ui", "bg"}));
  EXPECT_EQ(HitNames(Screen({600, 0})), (Names{"bg"}));
  // A provider that returns false gives no ray, and the camera canvas then yields no hits. ui is
  // 10 wide and does not reach this point either.
  Canvas::SetScreenRayProvider([](const Canvas&, Vec2, ScreenRay&) { return false; });
  EXPECT_EQ(HitNames(Screen({600, 0})), Names{});
}

TEST_F(RaycastTest, TextAndRawImageAreGraphicsToo) {
  GameObject* t = Rect("label", canvasObject, {0, 0}, {100, 30});
  t->AddComponent<Text>()->SetText("hi");
  GameObject* r = Rect("picture", canvasObject, {0, 0}, {100, 30});
  // The picture is added last and would be in front; its absence shows that the flag works for
  // RawImage too.
  r->AddComponent<RawImage>()->SetRaycastTarget(false);
  EXPECT_EQ(HitNames(Screen({0, 0})), (Names{"label"}));
}

}  // namespace
