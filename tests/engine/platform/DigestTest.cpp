/*
 * Compares MD5 digests, written as lowercase hex, with known results, including that of empty
 * input.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/platform/Digest.h"

TEST(DigestTest, Md5MatchesKnownVectors) {
  struct Case {
    const char* text;
    const char* hex;
  } cases[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
               {"abc", "900150983cd24fb0d6963f7d28e17f72"},
               {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"}};
  for (auto& c : cases) {
    auto d = engine::Md5(std::string_view(c.text));
    // Holds 32 digits and a terminator; each two-digit write ends in a null that the next
    // overwrites.
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
    EXPECT_STREQ(hex, c.hex) << '"' << c.text << '"';
  }
}
