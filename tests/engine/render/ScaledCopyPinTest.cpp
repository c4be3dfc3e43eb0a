// A producer's scaled copy (filled when the frame is composed) is drawn in
// place of its texture; a texture changed after such a drawing and before
// the frame is read still shows what it held when it was drawn.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Painter.h"
#include "tests/engine/render/PixelCheck.h"

using namespace engine;
using rendertest::ExpectPixel;

namespace {

const float kWhole[4] = {0, 0, 1, 1};

// Nearest-texel upscale, the way a producer fills its copy.
void NearestFill(const Texture& from, Texture& copy) {
  auto& out = copy.MutablePixels();
  for (int y = 0; y < copy.Height(); ++y)
    for (int x = 0; x < copy.Width(); ++x) {
      const int sx = x * from.Width() / copy.Width(), sy = y * from.Height() / copy.Height();
      const std::uint8_t* s = &from.Pixels()[(static_cast<std::size_t>(sy) * from.Width() + sx) * 4];
      std::copy(s, s + 4, &out[(static_cast<std::size_t>(y) * copy.Width() + x) * 4]);
    }
  copy.MarkOpaque();
}

struct Case {
  const char* what;
  bool setCopyAgain;  // the producer hangs a copy for the new picture too
};

TEST(render_ScaledCopyPin, AScaledCopyDrawnThenItsTextureChangedShowsTheDrawnPicture) {
  for (const Case c : {Case{"copy hung again for the new picture", true}, Case{"no copy for the new picture", false}}) {
    SCOPED_TRACE(c.what);
    Painter p(16, 16);
    p.Clear({0, 0, 1, 1});
    auto source = std::make_shared<Texture>(4, 4, "movie");
    source->Fill({1, 0, 0, 1});
    source->SetPixel(3, 3, {0.5f, 0, 0, 1});
    auto copy = std::make_shared<Texture>(8, 8, "movie scaled");
    source->SetScaledCopy(copy, NearestFill);
    Vec2 q[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    p.DrawQuad(source.get(), q, kWhole, Color::White());
    EXPECT_EQ(source->ShownWidth(), 8);
    // The next picture arrives before anyone reads the frame.
    source->Fill({0, 1, 0, 1});
    if (c.setCopyAgain) source->SetScaledCopy(copy, NearestFill);
    ExpectPixel(p, 1, 1, {1, 0, 0, 1}, "the picture that was drawn");
    ExpectPixel(p, 12, 12, {0, 0, 1, 1}, "outside");
  }
}

// Read before the change: the copy is filled from the drawn picture.
TEST(render_ScaledCopyPin, AScaledCopyShowsTheDrawnPictureWhenReadAtOnce) {
  Painter p(16, 16);
  p.Clear({0, 0, 1, 1});
  auto source = std::make_shared<Texture>(4, 4, "movie");
  source->Fill({1, 0, 0, 1});
  auto copy = std::make_shared<Texture>(8, 8, "movie scaled");
  source->SetScaledCopy(copy, NearestFill);
  Vec2 q[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
  p.DrawQuad(source.get(), q, kWhole, Color::White());
  ExpectPixel(p, 1, 1, {1, 0, 0, 1}, "drawn picture");
  ExpectPixel(p, 7, 7, {1, 0, 0, 1}, "drawn picture, corner");
}

}  // namespace
