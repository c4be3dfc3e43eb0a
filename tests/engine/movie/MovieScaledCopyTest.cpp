// A movie drawn at another size gets a scaled copy of each decoded picture,
// filled only when the painter composes a frame that shows it: the composed
// frame shows the picture due, and frames nobody reads scale nothing.
#include <gtest/gtest.h>

#include "engine/render/Painter.h"
#include "tests/engine/movie/MovieFixture.h"

using namespace engine;
using namespace movietest;

namespace {

class MovieScaledCopyTest : public MovieTest {
 protected:
  static constexpr int kW = 128, kH = 96;  // twice the movie's size
  Painter painter{kW, kH};

  void Record() {
    painter.BeginFrame();
    painter.Clear({0, 0, 0, 1});
    const Vec2 q[4] = {{0, 0}, {kW, 0}, {kW, kH}, {0, kH}};
    const float whole[4] = {0, 0, 1, 1};
    painter.DrawQuad(player->Target().get(), q, whole, Color::White());
  }
  Rgb FrameAt(int x, int y) {
    const Color c = painter.ReadPixel(x, y);
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
  }
};

TEST_F(MovieScaledCopyTest, TheComposedFrameShowsThePictureDueThroughItsScaledCopy) {
  MovieSpec shape;  // 64 x 48, a new colour every 3 steps
  shape.audio = false;
  player->SetData(MakeMovie(shape));
  player->Play();
  ASSERT_EQ(player->Status(), MovieStatus::Playing);
  bool copied = false;
  for (int step = 0; step < 20; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    Frame();
    Record();
    const int due = ShownPicture();
    ASSERT_GE(due, 0);
    const Rgb want = kPalette[static_cast<std::size_t>(due)];
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{kW / 2, kH / 2}, std::pair{kW - 2, kH - 2}}) {
      const Rgb got = FrameAt(x, y);
      EXPECT_TRUE(Near(got, want)) << "(" << x << ", " << y << ") got " << Text(got) << ", picture " << due << " is "
                                   << Text(want);
    }
    if (const Texture* copy = player->Target()->ScaledCopy(kW, kH)) {
      copied = true;
      EXPECT_TRUE(Near(PixelAt(*copy, kW / 2, kH / 2), want)) << "the copy holds the picture due";
    }
  }
  EXPECT_TRUE(copied) << "the movie never made a copy at the size it is drawn";
}

TEST_F(MovieScaledCopyTest, FramesNobodyReadsScaleNothing) {
  MovieSpec shape;
  shape.audio = false;
  player->SetData(MakeMovie(shape));
  player->Play();
  // Drawn and read once at the new size, so the next pictures get copies.
  Frame();
  Record();
  (void)FrameAt(0, 0);
  for (int i = 0; i < 4; ++i) {
    Frame();
    Record();
    (void)FrameAt(0, 0);
  }
  const Texture* copy = player->Target()->ScaledCopy(kW, kH);
  ASSERT_NE(copy, nullptr);
  // Several new pictures, recorded but never read: the copy is not filled.
  const std::uint64_t before = copy->Version();
  for (int i = 0; i < 7; ++i) {
    Frame();
    Record();
  }
  copy = player->Target()->ScaledCopy(kW, kH);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Version(), before) << "a frame nobody read was scaled";
  // Reading fills it once, with the picture due.
  const Rgb want = kPalette[static_cast<std::size_t>(ShownPicture())];
  EXPECT_TRUE(Near(FrameAt(kW / 2, kH / 2), want));
  const std::uint64_t filled = copy->Version();
  EXPECT_GT(filled, before);
  EXPECT_TRUE(Near(FrameAt(kW / 3, kH / 3), want));
  painter.Compose(true);
  EXPECT_EQ(copy->Version(), filled) << "the same picture scaled twice";
}

}  // namespace
