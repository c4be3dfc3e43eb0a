// A window-less display composes nothing on Present, and a frame whose
// drawing equals the last composed one (same commands, vertices, tints,
// texture versions) is not composed or prepared again; any change is.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Display.h"
#include "engine/render/Painter.h"
#include "tests/engine/render/PixelCheck.h"

using namespace engine;
using rendertest::ExpectPixel;

namespace {

const float kWhole[4] = {0, 0, 1, 1};

// The inputs of one frame. Changes edit it in place, so each case starts from what the cases
// before it left.
struct Scene {
  std::shared_ptr<Texture> picture;
  Color tint = Color::White();
  float x = 4;
  Color fill{0, 0, 1, 1};
};

// Left half red, right half green.
std::shared_ptr<Texture> Picture() {
  auto t = std::make_shared<Texture>(8, 8, "picture");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) t->SetPixel(x, y, x < 4 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
  return t;
}

// Records the full drawing again even for an unchanged scene, so the painter has to find the
// equality by comparing.
void Record(Painter& p, const Scene& s) {
  p.BeginFrame();
  p.Clear(Color::Black());
  // The quad is as large as the picture, 8 by 8, so pixels map to texels one to one: with x at 4,
  // pixel (5, 6) shows texel (1, 2) from the red half and pixel (10, 6) shows texel (6, 2) from
  // the green half.
  Vec2 q[4] = {{s.x, 4}, {s.x + 8, 4}, {s.x + 8, 12}, {s.x, 12}};
  p.DrawQuad(s.picture.get(), q, kWhole, s.tint);
  Vec2 f[4] = {{40, 0}, {48, 0}, {48, 8}, {40, 8}};
  p.DrawQuad(nullptr, f, kWhole, s.fill);
}

struct Change {
  const char* what;
  std::function<void(Scene&)> apply;
  // Whether the frame must be composed. It depends on the inputs and not on the visible result:
  // changing only the blue of the tint alters no pixel of a red and green picture, yet still
  // composes.
  bool composes;
  int prepares;  // textures prepared anew when composed
  int px, py;    // a pixel that shows the change
  Color want;
};

TEST(render_UnchangedFrame, APresentOfTheSameDrawingComposesNothingAndChangesDo) {
  DisplayOptions o;
  o.headless = true;
  o.designSize = {64, 36};
  Display display(o);
  ASSERT_FALSE(display.Windowed());
  Painter& p = display.Frame();
  ASSERT_TRUE(p.Ok());

  Scene scene;
  scene.picture = Picture();
  Record(p, scene);
  const std::uint64_t composedBefore = p.ComposeCount();
  display.Present();
  EXPECT_EQ(p.ComposeCount(), composedBefore) << "headless Present composed";
  // Reading a pixel composes the pending frame, which is why the count rises here and not at
  // Present.
  ExpectPixel(p, 5, 6, {1, 0, 0, 1}, "first frame, read");
  EXPECT_EQ(p.ComposeCount(), composedBefore + 1);

  // Order matters, as the scene accumulates. The "texture version" case turns texel (1, 2) blue
  // while the tint is still 0.5 with alpha 0.5 from earlier cases, so over black it reads 0.5 *
  // 0.5 = 0.25. After "moved" puts x at 20, the same texel is found at pixel 21.
  const std::vector<Change> changes = {
      {"identical drawing", [](Scene&) {}, false, 0, 5, 6, {1, 0, 0, 1}},
      {"identical drawing again", [](Scene&) {}, false, 0, 10, 6, {0, 1, 0, 1}},
      {"tint", [](Scene& s) { s.tint = {0.5f, 0.5f, 0.5f, 1}; }, true, 0, 5, 6, {0.5f, 0, 0, 1}},
      {"same tint", [](Scene&) {}, false, 0, 5, 6, {0.5f, 0, 0, 1}},
      {"red of the tint only", [](Scene& s) { s.tint = {0.25f, 0.5f, 0.5f, 1}; }, true, 0, 5, 6, {0.25f, 0, 0, 1}},
      {"green of the tint only", [](Scene& s) { s.tint = {0.25f, 1, 0.5f, 1}; }, true, 0, 10, 6, {0, 1, 0, 1}},
      {"blue of the tint only", [](Scene& s) { s.tint = {0.25f, 1, 1, 1}; }, true, 0, 10, 6, {0, 1, 0, 1}},
      {"tint back", [](Scene& s) { s.tint = {0.5f, 0.5f, 0.5f, 1}; }, true, 0, 5, 6, {0.5f, 0, 0, 1}},
      {"tint alpha", [](Scene& s) { s.tint = {0.5f, 0.5f, 0.5f, 0.5f}; }, true, 0, 5, 6, {0.25f, 0, 0, 1}},
      {"plain colour", [](Scene& s) { s.fill = {1, 1, 0, 1}; }, true, 0, 44, 4, {1, 1, 0, 1}},
      {"texture version",
       [](Scene& s) { s.picture->SetPixel(1, 2, {0, 0, 1, 1}); },
       true, 1, 5, 6, {0, 0, 0.25f, 1}},
      {"same version", [](Scene&) {}, false, 0, 5, 6, {0, 0, 0.25f, 1}},
      {"touched, same pixels", [](Scene& s) { s.picture->Touch(); }, true, 1, 5, 6, {0, 0, 0.25f, 1}},
      {"moved", [](Scene& s) { s.x = 20; }, true, 0, 21, 6, {0, 0, 0.25f, 1}},
      {"another texture, same pixels",
       [](Scene& s) {
         // The copy is made while the old picture is alive, so its address differs. Equal pixels
         // in another texture still have to be prepared once.
         auto t = std::make_shared<Texture>(*s.picture);
         s.picture = t;
       },
       true, 1, 21, 6, {0, 0, 0.25f, 1}},
      {"unchanged at last", [](Scene&) {}, false, 0, 21, 6, {0, 0, 0.25f, 1}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // The previous iteration ended by reading a pixel, so no frame is pending and this call
    // composes nothing.
    const std::uint64_t uploadsBefore = p.UploadCount();
    c.apply(scene);
    Record(p, scene);
    display.Present();
    // Must be read before UploadCount, which composes the pending frame. Swapped, the difference
    // below would be 0 for every case.
    const std::uint64_t composed = p.ComposeCount();
    const std::uint64_t uploads = p.UploadCount();  // composes the frame
    EXPECT_EQ(p.ComposeCount() - composed, c.composes ? 1u : 0u) << "frames composed";
    EXPECT_EQ(uploads - uploadsBefore, static_cast<std::uint64_t>(c.prepares)) << "textures prepared";
    ExpectPixel(p, c.px, c.py, c.want, "the frame");
    EXPECT_EQ(p.ComposeCount() - composed, c.composes ? 1u : 0u) << "reading composed again";
  }
}

// Preparation counts: an unchanged frame prepares nothing; a new version is
// prepared once.
TEST(render_UnchangedFrame, AnUnchangedFramePreparesNoTexture) {
  DisplayOptions o;
  o.headless = true;
  o.designSize = {64, 36};
  Display display(o);
  Painter& p = display.Frame();
  Scene scene;
  scene.picture = Picture();
  Record(p, scene);
  display.Present();
  // This composes the first frame, so the baseline already includes preparing the picture.
  const std::uint64_t first = p.UploadCount();
  for (int i = 0; i < 3; ++i) {
    Record(p, scene);
    display.Present();
    EXPECT_EQ(p.UploadCount(), first) << "frame " << i;
  }
  // Touch raises the version without changing a pixel, and that alone costs one preparation.
  scene.picture->Touch();
  Record(p, scene);
  display.Present();
  EXPECT_EQ(p.UploadCount(), first + 1);
  scene.tint = {1, 0.5f, 0.5f, 1};
  Record(p, scene);
  display.Present();
  EXPECT_EQ(p.UploadCount(), first + 1) << "a tint prepares no texture";
  ExpectPixel(p, 5, 6, {1, 0, 0, 1}, "tinted red stays red");
  ExpectPixel(p, 10, 6, {0, 0.5f, 0, 1}, "tinted green is darker");
}

}  // namespace
