/*
 * Resizes textures to larger, smaller, equal, empty and negative sizes, checking the contents
 * after Resize and the dimensions after ResizeForOverwrite.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/render/Texture.h"

namespace {

// Resize always hands back a cleared picture; ResizeForOverwrite only the
// right size (a decoder fills it next). Both count as a change.
TEST(TextureSizeTest, ResizingClearsOnlyWhereAsked) {
  struct Case {
    const char* what;
    int fromW, fromH, toW, toH;
  };
  const Case cases[] = {
      {"grow", 3, 2, 8, 5}, {"shrink", 8, 5, 2, 2}, {"same size", 4, 4, 4, 4}, {"to empty", 4, 4, 0, 3}, {"negative", 2, 2, -1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Negative sides count as zero, so -1 by 4 needs 0 bytes and 8 by 5 needs 160.
    const std::size_t bytes = static_cast<std::size_t>(std::max(0, c.toW)) * std::max(0, c.toH) * 4;

    engine::Texture cleared(c.fromW, c.fromH);
    // White leaves non-zero bytes everywhere, so stale ones would be counted below. The version is
    // read after the fill so that only the resize can raise it.
    cleared.Fill(engine::Color{1, 1, 1, 1});
    std::uint64_t version = cleared.Version();
    cleared.Resize(c.toW, c.toH);
    EXPECT_GT(cleared.Version(), version);
    ASSERT_EQ(cleared.Pixels().size(), bytes);
    int nonZero = 0;
    for (std::uint8_t b : cleared.Pixels()) nonZero += b != 0;
    EXPECT_EQ(nonZero, 0);

    engine::Texture filled(c.fromW, c.fromH);
    version = filled.Version();
    filled.ResizeForOverwrite(c.toW, c.toH);
    EXPECT_GT(filled.Version(), version);
    EXPECT_EQ(filled.Width(), std::max(0, c.toW));
    EXPECT_EQ(filled.Height(), std::max(0, c.toH));
    EXPECT_EQ(filled.Pixels().size(), bytes);
  }
}

}  // namespace
