/*
 * Draws small scenes and reads pixels back to check the painter's clearing, tinting, blending,
 * clipping, sampling, texture cache and render targets. The usual path is to clear to a known
 * colour, lay out four corners with Rect, draw a quad and compare single pixels. Checked points
 * mostly lie well inside an area, except where the edge itself is the subject.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Painter.h"
#include "tests/engine/render/PixelCheck.h"

using namespace engine;
using rendertest::ExpectPixel;

namespace {

std::shared_ptr<Texture> Solid(int w, int h, Color c) {
  auto t = std::make_shared<Texture>(w, h, "solid");
  t->Fill(c);
  return t;
}

// The corners go round the rectangle from (x, y). The order matters, because DrawQuad pairs them
// by index with the corners of the UV rect.
void Rect(Vec2 out[4], float x, float y, float w, float h) {
  out[0] = {x, y};
  out[1] = {x + w, y};
  out[2] = {x + w, y + h};
  out[3] = {x, y + h};
}

// A UV rect is an origin followed by a size, as fractions of the texture, so this one covers all
// of it.
const float kWhole[4] = {0, 0, 1, 1};

TEST(render_Painter, ClearsAndTintsATexturedQuad) {
  Painter p(64, 32);
  ASSERT_TRUE(p.Ok());
  p.Clear({0, 0, 1, 1});
  auto white = Solid(4, 4, Color::White());
  Vec2 q[4];
  Rect(q, 8, 8, 16, 16);
  p.DrawQuad(white.get(), q, kWhole, {1, 0.5f, 0, 1});
  ExpectPixel(p, 16, 16, {1, 0.5f, 0, 1}, "inside the tinted quad");
  ExpectPixel(p, 40, 16, {0, 0, 1, 1}, "clear colour outside");
}

TEST(render_Painter, HalfAlphaBlendsOverWhatIsBelow) {
  Painter p(32, 32);
  p.Clear({0, 0, 0, 1});
  Vec2 q[4];
  Rect(q, 0, 0, 32, 32);
  // Without a texture the tint is the colour itself: 0.5 * 1 + 0.5 * 0 = 0.5 in each channel.
  p.DrawQuad(nullptr, q, kWhole, {1, 1, 1, 0.5f});
  ExpectPixel(p, 10, 10, {0.5f, 0.5f, 0.5f, 1}, "half white over black");
}

TEST(render_Painter, UvRectPicksTheRightTexels) {
  Painter p(32, 32);
  p.Clear(Color::Black());
  // Left half red, right half green.
  auto t = std::make_shared<Texture>(4, 2, "halves");
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, x < 2 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
  Vec2 q[4];
  Rect(q, 0, 0, 32, 32);
  // Starts at u 0.5 and is 0.5 wide, so it covers texel columns 2 and 3, the green ones.
  const float rightHalf[4] = {0.5f, 0, 0.5f, 1};
  p.DrawQuad(t.get(), q, rightHalf, Color::White());
  ExpectPixel(p, 4, 16, {0, 1, 0, 1}, "left edge shows the right half");
  ExpectPixel(p, 28, 16, {0, 1, 0, 1}, "right edge too");
}

TEST(render_Painter, MirroredCornersFlipThePicture) {
  Painter p(32, 32);
  p.Clear(Color::Black());
  // Left half red, right half blue.
  auto t = std::make_shared<Texture>(16, 8, "lr");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) t->SetPixel(x, y, x < 8 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
  Vec2 q[4];
  Rect(q, 0, 0, 32, 32);
  // Swapping left and right on both edges keeps the UV pairing by index, so the picture's left
  // side lands on the right.
  std::swap(q[0], q[1]);
  std::swap(q[2], q[3]);
  p.DrawQuad(t.get(), q, kWhole, Color::White());
  ExpectPixel(p, 4, 16, {0, 0, 1, 1}, "blue now on the left");
  ExpectPixel(p, 28, 16, {1, 0, 0, 1}, "red now on the right");
}

TEST(render_Painter, ClipPolygonsIntersect) {
  Painter p(64, 64);
  p.Clear(Color::Black());
  p.PushClipRect(0, 0, 40, 64);
  // The first clip keeps x from 0 to 40 and this one 20 to 64, so 20 to 40 remains. Nested clips
  // narrow one another; the newer does not replace the older.
  p.PushClipRect(20, 0, 44, 64);
  Vec2 q[4];
  Rect(q, 0, 0, 64, 64);
  p.DrawQuad(nullptr, q, kWhole, Color::White());
  p.PopClip();
  p.PopClip();
  EXPECT_EQ(p.ClipDepth(), 0u);
  ExpectPixel(p, 10, 30, Color::Black(), "cut by the second clip");
  ExpectPixel(p, 30, 30, Color::White(), "inside both");
  ExpectPixel(p, 50, 30, Color::Black(), "cut by the first clip");
}

TEST(render_Painter, RotatedClipKeepsOnlyTheDiamond) {
  Painter p(64, 64);
  p.Clear(Color::Black());
  // Keeps points whose distances from 32 in x and y add up to at most 30; (5, 5) gives 27 + 27 =
  // 54 and is cut, though it is inside the diamond's bounding box bar its margin.
  Vec2 diamond[4] = {{32, 2}, {62, 32}, {32, 62}, {2, 32}};
  p.PushClip(diamond, 4);
  Vec2 q[4];
  Rect(q, 0, 0, 64, 64);
  p.DrawQuad(nullptr, q, kWhole, Color::White());
  p.PopClip();
  ExpectPixel(p, 32, 32, Color::White(), "centre");
  ExpectPixel(p, 5, 5, Color::Black(), "corner outside the diamond");
}

TEST(render_Painter, UploadsOnceAndAgainOnlyWhenTheVersionChanges) {
  Painter p(16, 16);
  auto t = Solid(2, 2, {1, 0, 0, 1});
  Vec2 q[4];
  Rect(q, 0, 0, 16, 16);
  for (int i = 0; i < 3; ++i) {
    p.BeginFrame();
    p.DrawQuad(t.get(), q, kWhole, Color::White());
  }
  EXPECT_EQ(p.UploadCount(), 1u);
  // Fill changes the texture's version. The next draw notices this without a new BeginFrame and
  // uploads a second time.
  t->Fill({0, 1, 0, 1});
  p.DrawQuad(t.get(), q, kWhole, Color::White());
  EXPECT_EQ(p.UploadCount(), 2u);
  ExpectPixel(p, 8, 8, {0, 1, 0, 1}, "new pixels shown");
}

TEST(render_Painter, DeadTexturesLeaveTheCache) {
  Painter p(16, 16);
  Vec2 q[4];
  Rect(q, 0, 0, 16, 16);
  {
    // The texture dies at the end of this scope, which shows that the painter's cache does not
    // keep it alive.
    auto t = Solid(2, 2, {1, 0, 0, 1});
    p.DrawQuad(t.get(), q, kWhole, Color::White());
    EXPECT_EQ(p.UploadedCount(), 1u);
  }
  // The cached copy may outlive its texture for a while; it has to be gone within 60 frames.
  for (int i = 0; i < 60; ++i) p.BeginFrame();
  EXPECT_EQ(p.UploadedCount(), 0u);
}

TEST(render_Painter, RenderTextureIsATargetAndASource) {
  Painter p(32, 32);
  RenderTexture rt(8, 8, "rt");
  p.SetTarget(&rt);
  EXPECT_EQ(p.TargetWidth(), 8);
  p.Clear({0, 1, 0, 1});
  // Null selects the painter's own frame again, so the render texture is free to be drawn from.
  p.SetTarget(nullptr);
  p.Clear(Color::Black());
  Vec2 q[4];
  Rect(q, 16, 16, 16, 16);
  p.DrawQuad(&rt, q, kWhole, Color::White());
  ExpectPixel(p, 24, 24, {0, 1, 0, 1}, "render texture drawn");
  ExpectPixel(p, 4, 4, Color::Black(), "outside");
  // Copies what was drawn into the pixels GetPixel reads, so it has to come before the check
  // below.
  ASSERT_TRUE(p.ReadBack(rt));
  EXPECT_NEAR(rt.GetPixel(3, 3).g, 1.0f, 0.01f);
}

TEST(render_Painter, ProcessPixelsWritesBack) {
  Painter p(8, 8);
  p.Clear({1, 0, 0, 1});
  p.ProcessPixels([](std::uint8_t* px, int w, int h) {
    // Pixels are four bytes each with red at offset 0 and blue at 2, so swapping those two turns
    // red into blue.
    for (int i = 0; i < w * h; ++i) std::swap(px[i * 4], px[i * 4 + 2]);
  });
  ExpectPixel(p, 3, 3, {0, 0, 1, 1}, "red became blue");
}

TEST(render_Painter, HalfAlphaOverAClearRenderTextureKeepsTheColour) {
  Painter p(8, 8);
  RenderTexture rt(8, 8, "rt");
  p.SetTarget(&rt);
  p.Clear(Color::Clear());
  Vec2 q[4];
  Rect(q, 0, 0, 8, 8);
  // Nothing lies below, so the red must stay full and not be darkened by the clear colour's black.
  p.DrawQuad(nullptr, q, kWhole, {1, 0, 0, 0.5f});
  ExpectPixel(p, 4, 4, {1, 0, 0, 0.5f}, "straight alpha: red, half covered");
  p.DrawQuad(nullptr, q, kWhole, {0, 0, 1, 0.5f});
  // Coverage is 0.5 + 0.5 * 0.5 = 0.75. Blue supplies 0.5 of it and red 0.25, and dividing by 0.75
  // gives 2/3 and 1/3.
  ExpectPixel(p, 4, 4, {1.0f / 3, 0, 2.0f / 3, 0.75f}, "blue half over half red");
}

TEST(render_Painter, TheFrameStaysOpaque) {
  Painter p(8, 8);
  // Cleared with alpha 0 yet read back as 1: the frame drops alpha, unlike the render texture
  // above.
  p.Clear({0, 1, 0, 0});
  ExpectPixel(p, 1, 1, {0, 1, 0, 1}, "the window shows no alpha");
}

TEST(render_Painter, PolygonsSharingAnEdgeDoNotOverlap) {
  Painter p(40, 40);
  p.Clear(Color::Black());
  const Color half{1, 1, 1, 0.5f};
  // Both triangles contain the diagonal from (0, 0) to (40, 40). A pixel there filled twice would
  // come out at 0.75 and one left out at 0, so 0.5 proves that a single triangle owns it.
  Vertex2D a[3] = {{{0, 0}, {0, 0}}, {{40, 0}, {0, 0}}, {{40, 40}, {0, 0}}};
  Vertex2D b[3] = {{{0, 0}, {0, 0}}, {{40, 40}, {0, 0}}, {{0, 40}, {0, 0}}};
  p.FillPolygon(nullptr, a, 3, half);
  p.FillPolygon(nullptr, b, 3, half);
  for (int i = 0; i < 40; i += 3) ExpectPixel(p, i, i, {0.5f, 0.5f, 0.5f, 1}, "on the shared diagonal: drawn once");
  ExpectPixel(p, 30, 5, {0.5f, 0.5f, 0.5f, 1}, "first triangle");
  ExpectPixel(p, 5, 30, {0.5f, 0.5f, 0.5f, 1}, "second triangle");
}

TEST(render_Painter, ScaledPartOfATextureDoesNotBleedIntoItsNeighbour) {
  Painter p(64, 64);
  p.Clear(Color::Black());
  auto t = std::make_shared<Texture>(4, 4, "atlas");
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, x < 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
  Vec2 q[4];
  Rect(q, 0, 0, 64, 64);
  // Two texels stretch over 64 pixels, 32 each. Pixel 63 samples close to u 2 in texels, where
  // plain smoothing would mix in nearly half of blue column 2; sampling has to stop at the edge of
  // the chosen part.
  const float leftHalf[4] = {0, 0, 0.5f, 1};
  p.DrawQuad(t.get(), q, leftHalf, Color::White());
  ExpectPixel(p, 63, 32, {1, 0, 0, 1}, "right edge of the left half, magnified");
  ExpectPixel(p, 0, 32, {1, 0, 0, 1}, "left edge");
}

TEST(render_Painter, MagnifiedPicturesAreSmoothed) {
  Painter p(64, 8);
  p.Clear(Color::Black());
  auto t = std::make_shared<Texture>(2, 1, "two");
  t->SetPixel(0, 0, {1, 0, 0, 1});
  t->SetPixel(1, 0, {0, 0, 1, 1});
  Vec2 q[4];
  Rect(q, 0, 0, 64, 8);
  p.DrawQuad(t.get(), q, kWhole, Color::White());
  ExpectPixel(p, 2, 4, {1, 0, 0, 1}, "red end");
  ExpectPixel(p, 61, 4, {0, 0, 1, 1}, "blue end");
  // The texel centres fall at x 16 and 48, so pixel 32 lies about midway and mixes both, while
  // pixels 2 and 61 lie beyond the centres and stay pure.
  Color mid = p.ReadPixel(32, 4);
  EXPECT_NEAR(mid.r, 0.5f, 0.05f) << "halfway between the texels";
  EXPECT_NEAR(mid.b, 0.5f, 0.05f);
}

TEST(render_Painter, OneToOnePicturesAreExact) {
  Painter p(16, 16);
  p.Clear(Color::Black());
  auto t = std::make_shared<Texture>(4, 4, "checker");
  // Neighbouring texels differ, so any smoothing or shift by a pixel would show.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, (x + y) % 2 ? Color{1, 1, 1, 1} : Color{1, 0, 0, 1});
  Vec2 q[4];
  // Whole-pixel position and a size equal to the texture's put one texel on each pixel.
  Rect(q, 3, 5, 4, 4);
  p.DrawQuad(t.get(), q, kWhole, Color::White());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      ExpectPixel(p, 3 + x, 5 + y, (x + y) % 2 ? Color{1, 1, 1, 1} : Color{1, 0, 0, 1}, "texel for pixel");
}

}  // namespace
