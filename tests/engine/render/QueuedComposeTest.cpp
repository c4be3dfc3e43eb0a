// Drawing on the frame is queued and composed when the frame is read: the
// pixels must equal what drawing each command at once gives, a whole-frame
// opaque cover drops what came before it (and only such a cover does), and a
// texture that changes or goes before the frame is read still shows what it
// held when it was drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL_image.h>

#include "engine/render/Painter.h"
#include "tests/engine/render/PixelCheck.h"

using namespace engine;
using rendertest::ExpectPixel;

namespace {

// Texture corners from (0, 0) to (1, 1), so a quad shows the whole picture.
const float kWhole[4] = {0, 0, 1, 1};

// Corners go round the edge starting at (x, y), the order in which DrawQuad pairs them with the
// corners of the texture rectangle.
void Rect(Vec2 out[4], float x, float y, float w, float h) {
  out[0] = {x, y};
  out[1] = {x + w, y};
  out[2] = {x + w, y + h};
  out[3] = {x, y + h};
}

// Left half one colour, right half another (never one colour all over).
std::shared_ptr<Texture> Halves(int w, int h, Color left, Color right, const char* name = "halves") {
  auto t = std::make_shared<Texture>(w, h, name);
  // Columns below w / 2 take the left colour. Passing the same colour twice gives a uniform
  // texture, which the one-colour fill case below relies on.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, x < w / 2 ? left : right);
  return t;
}

// One DrawQuad call. The case table owns the texture, so it is still alive when the queued painter
// composes.
struct Op {
  std::shared_ptr<Texture> texture;  // null: plain colour
  float x, y, w, h;
  Color tint;
};

// A frame pixel and its expected colour. Probes sit well inside a flat area, away from the seam
// between two halves, so smoothing between texels does not reach them.
struct Probe {
  int x, y;
  Color want;
};

struct ComposeCase {
  const char* what;
  Color clear;
  std::vector<Op> ops;
  std::vector<Probe> probes;
};

// Plays a case into a painter. With immediate set, the queue is composed after the clear and after
// each draw, so no command ever waits together with another; otherwise the whole case stays queued
// until the first read.
void DrawCase(Painter& p, const ComposeCase& c, bool immediate) {
  p.BeginFrame();
  p.Clear(c.clear);
  if (immediate) p.Compose(true);
  for (const Op& op : c.ops) {
    Vec2 q[4];
    Rect(q, op.x, op.y, op.w, op.h);
    p.DrawQuad(op.texture.get(), q, kWhole, op.tint);
    if (immediate) p.Compose(true);
  }
}

// Exact comparison, without the tolerance of ExpectPixel: both painters must end up with the same
// stored values, not merely close ones.
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(render_QueuedCompose, ReadingTheFrameComposesWhatImmediateDrawingGives) {
  const Color blue{0, 0, 1, 1};
  // Expected colours follow source-over blending with the tint multiplied in first. Green at alpha
  // 0.5 over blue gives (0, 0.5, 0.5), and yellow at 0.25 gives (0.25, 0.25, 0.75). In the last
  // case a texel alpha of 0.5 times a tint alpha of 0.5 leaves 0.25 of white over black. The
  // frame's own alpha stays 1 because the clear colour is opaque.
  const std::vector<ComposeCase> cases = {
      {"opaque picture one to one (stored)",
       blue,
       {{Halves(8, 8, {1, 0, 0, 1}, {0, 1, 0, 1}), 8, 8, 8, 8, Color::White()}},
       {{9, 10, {1, 0, 0, 1}}, {14, 10, {0, 1, 0, 1}}, {20, 10, blue}}},
      {"opaque picture over an earlier one replaces it",
       blue,
       {{Halves(8, 8, {1, 1, 1, 1}, {1, 1, 1, 1}), 0, 0, 32, 32, Color::White()},
        {Halves(8, 8, {1, 0, 0, 1}, {0, 1, 0, 1}), 8, 8, 8, 8, Color::White()}},
       {{9, 10, {1, 0, 0, 1}}, {14, 10, {0, 1, 0, 1}}, {20, 10, {1, 1, 1, 1}}}},
      {"picture with alpha blends over the clear colour",
       blue,
       {{Halves(8, 8, {0, 1, 0, 0.5f}, {1, 1, 0, 0.25f}), 8, 8, 8, 8, Color::White()}},
       {{9, 12, {0, 0.5f, 0.5f, 1}}, {14, 12, {0.25f, 0.25f, 0.75f, 1}}, {4, 4, blue}}},
      {"tinted opaque picture multiplies its colours",
       blue,
       {{Halves(8, 8, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}), 8, 8, 8, 8, {1, 0.5f, 0, 1}}},
       {{9, 12, {1, 0.5f, 0, 1}}, {14, 12, {0.5f, 0.25f, 0, 1}}}},
      {"alpha-faded opaque picture blends",
       blue,
       {{Halves(8, 8, {1, 0, 0, 1}, {0, 1, 0, 1}), 8, 8, 8, 8, {1, 1, 1, 0.5f}}},
       {{9, 12, {0.5f, 0, 0.5f, 1}}, {14, 12, {0, 0.5f, 0.5f, 1}}}},
      {"solid fill, opaque and half",
       blue,
       {{nullptr, 0, 0, 16, 32, {1, 0, 0, 1}}, {nullptr, 8, 0, 16, 32, {1, 0, 1, 0.5f}}},
       {{4, 4, {1, 0, 0, 1}}, {12, 4, {1, 0, 0.5f, 1}}, {20, 4, {0.5f, 0, 1, 1}}, {28, 4, blue}}},
      {"one-colour texture drawn as a fill",
       blue,
       {{Halves(4, 4, {0, 1, 0, 0.5f}, {0, 1, 0, 0.5f}), 0, 0, 16, 16, {1, 1, 1, 1}}},
       {{4, 4, {0, 0.5f, 0.5f, 1}}, {20, 20, blue}}},
      {"text run: white coverage tinted",
       blue,
       {{Halves(8, 8, {1, 1, 1, 1}, {1, 1, 1, 0.5f}), 8, 8, 8, 8, {1, 1, 0, 1}}},
       {{9, 12, {1, 1, 0, 1}}, {14, 12, {0.5f, 0.5f, 0.5f, 1}}, {20, 12, blue}}},
      {"text run faded by the tint's alpha",
       {0, 0, 0, 1},
       {{Halves(8, 8, {1, 1, 1, 1}, {1, 1, 1, 0.5f}), 8, 8, 8, 8, {1, 1, 1, 0.5f}}},
       {{9, 12, {0.5f, 0.5f, 0.5f, 1}}, {14, 12, {0.25f, 0.25f, 0.25f, 1}}}},
  };
  for (const ComposeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Painter queued(32, 32), immediate(32, 32);
    ASSERT_TRUE(queued.Ok());
    DrawCase(queued, c, false);
    DrawCase(immediate, c, true);
    for (const Probe& pr : c.probes) {
      // The first of these reads is what composes the queued painter; the later probes read a
      // frame that is already finished.
      ExpectPixel(queued, pr.x, pr.y, pr.want, "queued, read");
      const Color a = queued.ReadPixel(pr.x, pr.y), b = immediate.ReadPixel(pr.x, pr.y);
      EXPECT_TRUE(Same(a, b)) << "queued and immediate differ at (" << pr.x << ", " << pr.y << ")";
    }
  }
}

// A screenshot is a read: the PNG has the queued drawing in it.
TEST(render_QueuedCompose, SavePngComposesTheQueue) {
  Painter p(16, 16);
  p.Clear({0, 0, 1, 1});
  Vec2 q[4];
  // The quad covers columns 0 to 7 of 16, so the picture's halves fall on columns 0 to 3 and 4 to
  // 7 and the clear colour stays from column 8 on. The three checks below take one pixel from each
  // band.
  Rect(q, 0, 0, 8, 16);
  auto tex = Halves(4, 4, {1, 0, 0, 1}, {0, 1, 0, 1});
  p.DrawQuad(tex.get(), q, kWhole, Color::White());
  const std::string path = (std::filesystem::temp_directory_path() / "queued_compose_shot.png").string();
  ASSERT_TRUE(p.SavePng(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  // The loaded surface can have another pixel layout, so it is converted to R, G, B, A byte order
  // before the bytes are indexed.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  auto at = [&](int x, int y) {
    // Rows are stepped by pitch, which is in bytes and may be larger than width * 4.
    const auto* px = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return std::vector<int>{px[0], px[1], px[2]};
  };
  EXPECT_EQ(at(1, 8), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(at(6, 8), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(at(12, 8), (std::vector<int>{0, 0, 255}));
  SDL_FreeSurface(rgba);
  std::filesystem::remove(path);
}

// One way of covering the frame, with the result it must have. The colour alone cannot always tell
// whether the earlier drawing was dropped or merely hidden, so each case also fixes how many
// textures get prepared.
struct CoverCase {
  const char* what;
  std::function<void(Painter&, const Texture& cover)> draw;  // after the earlier content
  bool dropsEarlier;
  Color atEarlier;  // the pixel where the earlier content was
  int coverUploads;  // textures the cover itself prepares
};

// The earlier content: a texture nobody prepared yet at (2, 2)-(6, 6). When
// it is dropped it is never prepared (the upload count tells) and it does
// not show.
TEST(render_QueuedCompose, OnlyAnOpaqueWholeFrameCoverDropsEarlierDrawing) {
  const Color red{1, 0, 0, 1};
  const std::vector<CoverCase> cases = {
      {"opaque picture over the whole frame",
       [](Painter& p, const Texture& cover) {
         Vec2 q[4];
         Rect(q, 0, 0, 32, 32);
         p.DrawQuad(&cover, q, kWhole, Color::White());
       },
       true, {0, 0, 1, 1}, 1},
      {"opaque picture beyond the frame on every side",
       [](Painter& p, const Texture& cover) {
         Vec2 q[4];
         Rect(q, -4, -4, 40, 40);
         p.DrawQuad(&cover, q, kWhole, Color::White());
       },
       true, {0, 0, 1, 1}, 1},
      {"opaque colour over the whole frame",
       [](Painter& p, const Texture&) {
         Vec2 q[4];
         Rect(q, 0, 0, 32, 32);
         p.DrawQuad(nullptr, q, kWhole, {0, 0, 1, 1});
       },
       true, {0, 0, 1, 1}, 0},
      {"opaque picture faded to half",
       [](Painter& p, const Texture& cover) {
         Vec2 q[4];
         Rect(q, 0, 0, 32, 32);
         p.DrawQuad(&cover, q, kWhole, {1, 1, 1, 0.5f});
       },
       false, {0.5f, 0, 0.5f, 1}, 1},
      {"half-alpha colour over the whole frame",
       [](Painter& p, const Texture&) {
         Vec2 q[4];
         Rect(q, 0, 0, 32, 32);
         p.DrawQuad(nullptr, q, kWhole, {0, 0, 1, 0.5f});
       },
       false, {0.5f, 0, 0.5f, 1}, 0},
      {"whole-frame picture with an alpha texel",
       [](Painter& p, const Texture&) {
         // Static, so the texture outlives this lambda: the draw is only queued here and the frame
         // is read after the lambda has returned.
         static auto holey = [] {
           auto t = std::make_shared<Texture>(32, 32, "holey");
           t->Fill({0, 0, 1, 1});
           // A single half-transparent texel in the far corner stops the picture from counting as
           // opaque. Pixel (3, 3) still shows plain blue, so here only the upload count proves
           // that the earlier picture was kept.
           t->SetPixel(31, 31, {0, 0, 1, 0.5f});
           return t;
         }();
         Vec2 q[4];
         Rect(q, 0, 0, 32, 32);
         p.DrawQuad(holey.get(), q, kWhole, Color::White());
       },
       false, {0, 0, 1, 1}, 1},
      {"opaque picture one column short",
       [](Painter& p, const Texture& cover) {
         Vec2 q[4];
         // Covers columns 1 to 31 and leaves column 0 open. The probed pixel is hidden as it would
         // be under a full cover, so again the upload count decides.
         Rect(q, 1, 0, 31, 32);
         p.DrawQuad(&cover, q, kWhole, Color::White());
       },
       false, {0, 0, 1, 1}, 1},
      {"opaque picture clipped to part of the frame",
       [](Painter& p, const Texture& cover) {
         // The clip starts at column 8, so the earlier picture at columns 2 to 5 lies outside it
         // and must remain visible in red.
         p.PushClipRect(8, 0, 24, 32);
         Vec2 q[4];
         Rect(q, 0, 0, 32, 32);
         p.DrawQuad(&cover, q, kWhole, Color::White());
         p.PopClip();
       },
       false, {1, 0, 0, 1}, 1},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.what);
    Painter p(32, 32);
    // Blue all over, never one colour (so it is a picture, not a fill).
    auto cover = std::make_shared<Texture>(32, 32, "cover");
    cover->Fill({0, 0, 1, 1});
    cover->SetPixel(31, 31, {0, 0, 0.5f, 1});
    auto earlier = Halves(4, 4, red, {1, 0, 0, 1}, "earlier");
    // Both halves were given the same red, so one differing texel is needed to make this a picture
    // that has to be prepared. It lands on frame pixel (5, 5), clear of the probe at (3, 3), which
    // shows texel (1, 1).
    earlier->SetPixel(3, 3, {0.9f, 0, 0, 1});
    p.Clear(Color::Black());
    // Taken before anything is drawn with a texture, so the difference below counts only this
    // case's pictures.
    const std::uint64_t before = p.UploadCount();
    p.Clear({0, 1, 0, 1});
    Vec2 q[4];
    Rect(q, 2, 2, 4, 4);
    p.DrawQuad(earlier.get(), q, kWhole, Color::White());
    c.draw(p, *cover);
    // This read composes the queue, and textures are prepared only then, so it must come before
    // the upload count is taken.
    ExpectPixel(p, 3, 3, c.atEarlier, "where the earlier picture was");
    const std::uint64_t prepared = p.UploadCount() - before;
    // An opaque picture cover gives 1 + 0 = 1, the faded one 1 + 1 = 2, and a half-alpha colour 0
    // + 1 = 1, that one being the earlier picture.
    EXPECT_EQ(prepared, static_cast<std::uint64_t>(c.coverUploads + (c.dropsEarlier ? 0 : 1))) << "textures prepared";
  }
}

struct PinCase {
  const char* what;
  // Takes the owning pointer by reference, so a case can alter the texture, assign over it or
  // destroy it by dropping the only reference.
  std::function<void(std::shared_ptr<Texture>&)> change;
};

// Drawn red, changed before the frame is read: the frame shows red; drawn
// again after the change, that drawing shows the new contents.
TEST(render_QueuedCompose, ATextureChangedOrGoneAfterDrawingShowsWhatItHeld) {
  const Color red{1, 0, 0, 1}, dark{0.5f, 0, 0, 1}, green{0, 1, 0, 1};
  const std::vector<PinCase> cases = {
      {"SetPixel", [&](std::shared_ptr<Texture>& t) { for (int y = 0; y < 4; ++y) for (int x = 0; x < 4; ++x) t->SetPixel(x, y, green); }},
      {"Fill", [&](std::shared_ptr<Texture>& t) { t->Fill(green); }},
      {"MutablePixels",
       [&](std::shared_ptr<Texture>& t) {
         // Writes through the reference after the call has returned, so the drawn contents must
         // already be kept by the time MutablePixels hands out the buffer.
         auto& px = t->MutablePixels();
         for (std::size_t i = 0; i < px.size(); i += 4) {
           px[i] = 0;
           px[i + 1] = 255;
           px[i + 2] = 0;
           px[i + 3] = 255;
         }
       }},
      {"Resize", [&](std::shared_ptr<Texture>& t) { t->Resize(4, 4); }},
      {"Release", [&](std::shared_ptr<Texture>& t) { t->Release(); }},
      {"assigned another picture",
       [&](std::shared_ptr<Texture>& t) {
         // The source of the assignment dies at the end of the lambda, before the frame is read.
         Texture other(4, 4, "other");
         other.Fill(green);
         *t = other;
       }},
      {"destroyed", [&](std::shared_ptr<Texture>& t) { t.reset(); }},
  };
  for (const PinCase& c : cases) {
    SCOPED_TRACE(c.what);
    Painter p(32, 16);
    p.Clear({0, 0, 1, 1});
    // Red on the left, darker red on the right: a picture, drawn one to one
    // and scaled.
    auto t = Halves(4, 4, red, dark, "pinned");
    Vec2 q[4];
    Rect(q, 0, 0, 4, 4);
    p.DrawQuad(t.get(), q, kWhole, Color::White());
    Rect(q, 8, 0, 8, 8);
    // The second drawing of the same contents is scaled by two and faded: red becomes (0.5, 0,
    // 0.5) over blue, and the darker half 0.5 * 0.5 = 0.25 of red.
    p.DrawQuad(t.get(), q, kWhole, {1, 1, 1, 0.5f});
    c.change(t);
    ExpectPixel(p, 0, 1, red, "one to one, left");
    ExpectPixel(p, 3, 1, dark, "one to one, right");
    ExpectPixel(p, 8, 4, {0.5f, 0, 0.5f, 1}, "scaled, faded, left");
    ExpectPixel(p, 15, 4, {0.25f, 0, 0.5f, 1}, "scaled, faded, right");
  }
  // Drawn, changed, drawn again, all before one read.
  Painter p(32, 16);
  p.Clear({0, 0, 1, 1});
  auto t = Halves(4, 4, red, dark, "twice");
  Vec2 q[4];
  Rect(q, 0, 0, 4, 4);
  p.DrawQuad(t.get(), q, kWhole, Color::White());
  // The queue now needs two states of one texture: the red picture for the first quad and green
  // for the second. The yellow fill further down comes after both drawings, so it must show in
  // neither.
  t->Fill(green);
  Rect(q, 8, 0, 4, 4);
  p.DrawQuad(t.get(), q, kWhole, Color::White());
  t->Fill({1, 1, 0, 1});
  ExpectPixel(p, 1, 1, red, "first drawing");
  ExpectPixel(p, 9, 1, green, "second drawing");
  ExpectPixel(p, 20, 1, {0, 0, 1, 1}, "untouched");
  // After the read the next frame draws the texture as it is now.
  p.BeginFrame();
  p.Clear({0, 0, 1, 1});
  Rect(q, 0, 0, 4, 4);
  p.DrawQuad(t.get(), q, kWhole, Color::White());
  ExpectPixel(p, 1, 1, {1, 1, 0, 1}, "next frame");
}

}  // namespace
