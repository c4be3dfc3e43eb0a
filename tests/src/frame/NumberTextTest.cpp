/*
 * Checks ParseNumber, which yields a value only when the text as a whole is a number that fits the
 * requested type, and nullopt otherwise. A NumberSyntax argument loosens or tightens this for
 * blanks, a leading plus and non-finite floats. ParseNumberInto reports the same outcome as a bool
 * and writes through a reference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "src/core/NumberText.h"

namespace avg {
namespace {

using Blanks = NumberSyntax::Blanks;
using Plus = NumberSyntax::Plus;

TEST(NumberTextTest, TheWholeTextMustBeTheNumber) {
  EXPECT_EQ(ParseNumber<int>("42"), 42);
  EXPECT_EQ(ParseNumber<int>("-7"), -7);
  // With the default syntax even one surrounding blank or a leading plus makes the text no number.
  for (std::string_view text : {"", "12a", "a12", " 1", "1 ", "+1", "1.5", "0x10"})
    EXPECT_EQ(ParseNumber<int>(text), std::nullopt) << text;
}

// The limits are exact: 2147483647 fits 32 signed bits and one more does not, though 64 bits hold
// it. Nothing wraps or clamps, so "-1" is refused for an unsigned type.
TEST(NumberTextTest, AValueOutsideTheTypeIsNoNumber) {
  EXPECT_EQ(ParseNumber<std::int32_t>("2147483647"), 2147483647);
  EXPECT_EQ(ParseNumber<std::int32_t>("2147483648"), std::nullopt);
  EXPECT_EQ(ParseNumber<std::int64_t>("2147483648"), 2147483648LL);
  EXPECT_EQ(ParseNumber<std::uint32_t>("4294967295"), 4294967295u);
  EXPECT_EQ(ParseNumber<std::uint32_t>("-1"), std::nullopt);
}

TEST(NumberTextTest, BlanksAreDroppedOnlyWhenTheSyntaxAllowsThem) {
  const NumberSyntax spaces{.blanks = Blanks::SpacesAndTabs};
  const NumberSyntax any{.blanks = Blanks::AnyWhitespace};
  EXPECT_EQ(ParseNumber<int>(" \t5\t ", spaces), 5);
  EXPECT_EQ(ParseNumber<int>("\r5\n", spaces), std::nullopt);
  EXPECT_EQ(ParseNumber<int>("\r\v5\f\n", any), 5);
  // Blanks are dropped only at the ends; one between digits still spoils the number.
  EXPECT_EQ(ParseNumber<int>("5 5", any), std::nullopt);
  EXPECT_EQ(ParseNumber<int>("  ", any), std::nullopt);
}

TEST(NumberTextTest, APlusIsASignOrSkippedAsAsked) {
  const NumberSyntax sign{.plus = Plus::Sign};
  const NumberSyntax skipped{.plus = Plus::Skipped};
  EXPECT_EQ(ParseNumber<int>("+7", sign), 7);
  EXPECT_EQ(ParseNumber<int>("+7", skipped), 7);
  // As a sign, the plus leaves no room for a second one. When skipped, it is removed first and
  // "-7" is parsed.
  EXPECT_EQ(ParseNumber<int>("+-7", sign), std::nullopt);
  EXPECT_EQ(ParseNumber<int>("+-7", skipped), -7);
  // At most one plus is taken: "++7" leaves "+7", which is refused, and "+" leaves nothing to
  // parse.
  for (std::string_view text : {"+", "++7"}) {
    EXPECT_EQ(ParseNumber<int>(text, sign), std::nullopt) << text;
    EXPECT_EQ(ParseNumber<int>(text, skipped), std::nullopt) << text;
  }
  EXPECT_EQ(ParseNumber<int>(" +7", {.blanks = Blanks::SpacesAndTabs, .plus = Plus::Sign}), 7);
}

TEST(NumberTextTest, FloatsMayBeAskedToBeFinite) {
  EXPECT_EQ(ParseNumber<float>("-12.5"), -12.5f);
  EXPECT_EQ(ParseNumber<float>("1e3"), 1000.0f);
  EXPECT_TRUE(ParseNumber<float>("inf").has_value());
  EXPECT_EQ(ParseNumber<float>("inf", {.finiteOnly = true}), std::nullopt);
  EXPECT_EQ(ParseNumber<float>("nan", {.finiteOnly = true}), std::nullopt);
}

TEST(NumberTextTest, IntoLeavesTheTargetAloneOnAMiss) {
  // Starts at 3 so that a miss that wrote zero would be noticed.
  int out = 3;
  EXPECT_FALSE(ParseNumberInto("x", out));
  EXPECT_EQ(out, 3);
  EXPECT_TRUE(ParseNumberInto("9", out));
  EXPECT_EQ(out, 9);
}

}  // namespace
}  // namespace avg
