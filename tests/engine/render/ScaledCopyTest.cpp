// An upright picture drawn scaled the same way twice is scaled once into a
// copy and blitted from then on. The copy must give exactly the pixels a
// direct bilinear draw gives, and any change of scale, position (beyond
// whole pixels), tint or picture must not show a stale copy.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Painter.h"

using namespace engine;

namespace {

const float kWhole[4] = {0, 0, 1, 1};

// A picture that differs texel to texel in every channel.
std::shared_ptr<Texture> Pattern(int w, int h, bool withAlpha, int seed) {
  // The seed shifts the colours, so two seeds give pictures that can be told apart wherever they
  // are sampled.
  auto t = std::make_shared<Texture>(w, h, "pattern");
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Alpha takes seven levels from 0.25 to 1: a remainder of 0 gives 0.25, 3 gives 0.625 and 6
      // gives 1.
      const float a = withAlpha ? 0.25f + 0.75f * static_cast<float>((x * 3 + y * 5 + seed) % 7) / 6.0f : 1.0f;
      t->SetPixel(x, y,
                  {static_cast<float>((x * 37 + seed * 11) % 256) / 255.0f, static_cast<float>((y * 53 + seed) % 256) / 255.0f,
                   static_cast<float>(((x + y) * 29 + seed * 7) % 256) / 255.0f, a});
    }
  return t;
}

// Where and how a picture is drawn. A negative width is allowed and mirrors it, since the corners
// are computed from x and x + w.
struct Placement {
  float x, y, w, h;
  Color tint;
};

// Draws one complete frame and composes it at once, so each call counts as a separate drawing of
// the picture. The fixed clear colour keeps whatever lies outside or behind the picture equal in
// the two frames being compared.
void Draw(Painter& p, const Texture& t, const Placement& at) {
  p.BeginFrame();
  p.Clear({0.1f, 0.2f, 0.3f, 1});
  Vec2 q[4] = {{at.x, at.y}, {at.x + at.w, at.y}, {at.x + at.w, at.y + at.h}, {at.x, at.y + at.h}};
  p.DrawQuad(&t, q, kWhole, at.tint);
  p.Compose(true);
}

// The pixels of a fresh painter that never drew this picture: a direct draw.
std::vector<std::uint8_t> Direct(const Texture& t, const Placement& at, int fw, int fh) {
  // A new painter sees the picture for the first time, so it has no earlier drawing to make a copy
  // from. That makes its frame the reference.
  Painter fresh(fw, fh);
  Draw(fresh, t, at);
  std::vector<std::uint8_t> px;
  fresh.ReadPixels(px);
  return px;
}

// Chosen points: a grid over the drawn rect and its edges, plus outside it.
void ExpectSameAsDirect(Painter& p, const Texture& t, const Placement& at, const std::string& what) {
  std::vector<std::uint8_t> got, want = Direct(t, at, p.Width(), p.Height());
  ASSERT_TRUE(p.ReadPixels(got));
  int checked = 0, wrong = 0;
  std::string first;
  // Steps of 2 across and 3 down give 20 * 10 = 200 points on a 40 by 30 frame. The bytes are
  // compared exactly, so a copy that is off by one rounding step fails.
  for (int y = 0; y < p.Height(); y += 3)
    for (int x = 0; x < p.Width(); x += 2) {
      const std::size_t i = (static_cast<std::size_t>(y) * p.Width() + x) * 4;
      ++checked;
      for (int k = 0; k < 4; ++k)
        if (got[i + k] != want[i + k]) {
          // Only the first differing point is described; the rest are just counted.
          if (!wrong)
            first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") channel " + std::to_string(k) + ": got " +
                    std::to_string(got[i + k]) + ", want " + std::to_string(want[i + k]);
          ++wrong;
          // Leaves the channel loop, so a pixel with several wrong channels counts once.
          break;
        }
    }
  EXPECT_EQ(wrong, 0) << what << ": " << wrong << " of " << checked << " points differ from a direct draw, first " << first;
}

struct Box {
  float x, y, w, h;
};

// One frame of the sequence. The steps share a painter and a texture, so a step's meaning depends
// on those before it.
struct Step {
  const char* what;
  Box box;
  Color tint;
  bool newPicture;  // the texture's pixels change before this draw
};

TEST(render_ScaledCopy, RepeatedScaledDrawsMatchDirectBilinearAndFollowChanges) {
  const Color white = Color::White();
  // The order matters. Repeating a placement lets a copy come into use, and the next change then
  // has to avoid showing it. The base placement scales 8 by 6 texels to 20 by 15 pixels, 2.5 times
  // both ways. The mirrored quad runs from x = 26 back to 6, covering the same pixels as the base
  // one with the columns reversed, so a copy matched by area alone would show up as wrong.
  const std::vector<Step> steps = {
      {"first draw at 2.5x", {6, 4, 20, 15}, white, false},
      {"same again (copy made)", {6, 4, 20, 15}, white, false},
      {"same a third time (copy blitted)", {6, 4, 20, 15}, white, false},
      {"moved by whole pixels", {9, 6, 20, 15}, white, false},
      {"moved back", {6, 4, 20, 15}, white, false},
      {"moved by a fraction", {6.37f, 4.61f, 20, 15}, white, false},
      {"same fraction again", {6.37f, 4.61f, 20, 15}, white, false},
      {"same fraction a third time", {6.37f, 4.61f, 20, 15}, white, false},
      {"slid across by half a pixel", {6.5f, 4, 20, 15}, white, false},
      {"slid across again", {6.5f, 4, 20, 15}, white, false},
      {"back", {6, 4, 20, 15}, white, false},
      {"back again", {6, 4, 20, 15}, white, false},
      {"slid down by a quarter pixel", {6, 4.25f, 20, 15}, white, false},
      {"slid down again", {6, 4.25f, 20, 15}, white, false},
      {"scaled larger", {6, 4, 28, 21}, white, false},
      {"scaled larger again", {6, 4, 28, 21}, white, false},
      {"same size, scale unchanged, back", {6, 4, 20, 15}, white, false},
      {"scaled down", {6, 4, 6, 5}, white, false},
      {"scaled down again", {6, 4, 6, 5}, white, false},
      {"stretched one way only", {6, 4, 20, 6}, white, false},
      {"stretched again", {6, 4, 20, 6}, white, false},
      {"tinted", {6, 4, 20, 15}, {1, 0.5f, 0.25f, 1}, false},
      {"tinted again", {6, 4, 20, 15}, {1, 0.5f, 0.25f, 1}, false},
      {"other tint", {6, 4, 20, 15}, {0.25f, 1, 0.5f, 1}, false},
      {"faded", {6, 4, 20, 15}, {1, 1, 1, 0.5f}, false},
      {"faded again", {6, 4, 20, 15}, {1, 1, 1, 0.5f}, false},
      {"picture changed", {6, 4, 20, 15}, white, true},
      {"changed picture again", {6, 4, 20, 15}, white, false},
      {"cut by the left edge", {-5, 4, 20, 15}, white, false},
      {"cut by the left edge again", {-5, 4, 20, 15}, white, false},
      {"cut by the right edge", {30, 4, 20, 15}, white, false},
      {"cut by the right edge again", {30, 4, 20, 15}, white, false},
      {"mirrored", {26, 4, -20, 15}, white, false},
      {"mirrored again", {26, 4, -20, 15}, white, false},
      {"back to the start", {6, 4, 20, 15}, white, false},
  };
  for (bool alpha : {false, true}) {
    SCOPED_TRACE(alpha ? "picture with alpha" : "opaque picture");
    Painter p(40, 30);
    ASSERT_TRUE(p.Ok());
    auto tex = Pattern(8, 6, alpha, 1);
    int seed = 1;
    for (const Step& s : steps) {
      if (s.newPicture) {
        // The new pixels are assigned into the same Texture object, so its address and size stay
        // as they were and only the contents tell that an existing copy is stale.
        auto other = Pattern(8, 6, alpha, ++seed);
        *tex = *other;
      }
      const Placement at{s.box.x, s.box.y, s.box.w, s.box.h, s.tint};
      Draw(p, *tex, at);
      // Compared after each step, so a failure names the first placement that went wrong.
      ExpectSameAsDirect(p, *tex, at, s.what);
    }
  }
}

// Two pictures scaled alike, drawn alternately: neither shows the other's copy.
TEST(render_ScaledCopy, TwoPicturesAtTheSameScaleKeepTheirOwnCopies) {
  auto a = Pattern(8, 6, false, 3), b = Pattern(8, 6, false, 9);
  // Both pictures have the same size, place and tint, so nothing but the picture itself separates
  // their copies.
  const Placement at{4, 4, 20, 15, Color::White()};
  Painter p(40, 30);
  // Six rounds draw each picture three times, a on even rounds and b on odd ones, as many times as
  // the table above repeats its first placement to get a copy blitted.
  for (int i = 0; i < 6; ++i) {
    const Texture& t = i % 2 ? *b : *a;
    Draw(p, t, at);
    ExpectSameAsDirect(p, t, at, i % 2 ? "b" : "a");
  }
}

}  // namespace
