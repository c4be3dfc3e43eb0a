/*
 * Checks composite formatting with tables of patterns and expected texts, first through the
 * variadic Format, then through FormatArgsTo and FormatArgs, which take the arguments as a list
 * and must agree with each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Format.h"

using engine::Format;

// A hole that has no argument or never closes stays in the text as written. 2.25 is exact in
// binary, so F1 meets a true tie and must give 2.2, not 2.3.
TEST(FormatTest, CompositeHoles) {
  struct Case {
    std::string got, expected;
  } cases[] = {
      {Format("{0}.{1} not found", "branch", "f3"), "branch.f3 not found"},
      {Format("{1}{0}{1}", 1, "x"), "x1x"},
      {Format("{0:F3}", 1.5), "1.500"},
      {Format("{0:f1}", 2.25f), "2.2"},
      {Format("{0:N0}", 1234567.0), "1,234,567"},
      {Format("{0:N2}", -1234.5), "-1,234.50"},
      {Format("{0:D3}", 7), "007"},
      {Format("{0:X}", 255), "FF"},
      {Format("{0}", 0.25), "0.25"},
      {Format("{0}", 3.0), "3"},
      {Format("{0}", true), "True"},
      {Format("{{0}} {0}", 5), "{0} 5"},
      {Format("{0,4}|{1,-3}|", 7, "a"), "   7|a  |"},
      {Format("missing {3}", 1), "missing {3}"},
      {Format("unclosed {0", 1), "unclosed {0"},
      {Format("ImmeFuncNum 加一：{0}", 2), "ImmeFuncNum 加一：2"},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

// Formatting onto a text keeps what was there and fills the holes as the
// whole-text form does, padding included.
TEST(FormatTest, FormatArgsToAppendsBehindTheTextThere) {
  // Leading zeros in an index don't count, so the long hole picks argument 1, "b", while {1x} is
  // no valid hole and stays.
  struct Case {
    std::string start, pattern;
    std::vector<engine::FormatArg> args;
    std::string expected;
  } cases[] = {
      {"", "{0} ends", {"batch"}, "batch ends"},
      {"[12:00:00.0000]", "ImmeFuncNum 加一：{0}", {"TalkAction"}, "[12:00:00.0000]ImmeFuncNum 加一：TalkAction"},
      {"> ", "{0,4}|{1,-3}|{0:D3}", {7, "a"}, ">    7|a  |007"},
      {"kept", "", {}, "kept"},
      {"x", " {2}", {1}, "x {2}"},
      {"", "a}b {0}}}{{", {"x"}, "a}b x}{"},
      {"", "{0000000000000000000000000000000000001}|{1x}", {"a", "b"}, "b|{1x}"},
  };
  for (auto& c : cases) {
    std::string out = c.start;
    engine::FormatArgsTo(out, c.pattern, c.args);
    EXPECT_EQ(out, c.expected);
    // Dropping the start leaves what the pattern alone produces; for "kept" with an empty pattern
    // that is an empty string.
    EXPECT_EQ(engine::FormatArgs(c.pattern, c.args), c.expected.substr(c.start.size()));
  }
}
