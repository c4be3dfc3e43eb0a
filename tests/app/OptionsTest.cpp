// The one parser of the program's command line: every option, the
// platform's included, in both spellings, and every kind of bad value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"

namespace {

using Args = std::vector<std::string>;

// One command line mixes the two spellings, "--name value" and "--name=value", with bare switches,
// so a parser that reads one spelling wrongly shifts the words after it and fails here.
TEST(Options, GoodCommandLinesSetEveryField) {
  app::Options o;
  std::string error;
  // An assertion that stops the test, because the field checks below mean nothing after a refused
  // command line; the error text is printed as the reason.
  ASSERT_TRUE(app::ParseOptions(Args{"--headless", "--frames", "900", "--screenshot=/t/a.png", "--screenshot-at", "0",
                                     "--input=/t/s.txt", "-v", "--demo-canvas", "--data-dir", "/d",
                                     "--packed-dir=/p", "--resources-dir", "/r", "--seed=18446744073709551615",
                                     "--sdk-answer", "retry", "--lua-budget=5000"},
                                o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.demoCanvas);
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.frames, 900);
  EXPECT_EQ(o.screenshot, "/t/a.png");
  // Frame 0 is the lowest value the option accepts, so zero has to count as a given value.
  EXPECT_EQ(o.screenshotAt, 0);
  EXPECT_EQ(o.input, "/t/s.txt");
  EXPECT_EQ(o.platform.dataDir, "/d");
  EXPECT_EQ(o.platform.packedDir, "/p");
  EXPECT_EQ(o.platform.resourcesDir, "/r");
  // This is 2^64 - 1, the largest 64-bit unsigned value, hence the ull suffix and a field that
  // must not pass through a signed type. One more, 18446744073709551616, is among the refused
  // values further down.
  EXPECT_EQ(o.platform.seed, 18446744073709551615ull);
  EXPECT_EQ(o.platform.sdkAnswer, engine::SdkAnswer::Retry);
  EXPECT_EQ(o.luaBudget, 5000u);
}

TEST(Options, BothSpellingsAndRepeatsReadTheSame) {
  struct Case {
    Args args;
    // Expected frame count, where -1 means that no --frames was given; 0 is a real value and must
    // stay distinct from it.
    int frames;
    std::string dataDir;
  };
  // The rows cover both ends of the range, 0 and 1000000000. For a repeated option the later value
  // wins whichever spelling it has: 900 and then 30 gives 30.
  const Case cases[] = {
      {{"--frames", "900"}, 900, ""},
      {{"--frames=900"}, 900, ""},
      {{"--frames=0"}, 0, ""},
      {{"--frames", "1000000000"}, 1000000000, ""},
      {{"--frames", "900", "--frames=30"}, 30, ""},  // the last one counts
      {{"--data-dir=/a=b"}, -1, "/a=b"},              // only the first '=' splits
      {{"--data-dir", "dir with space"}, -1, "dir with space"},
      {{}, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // A fresh object for each row, since values left from the row before would hide a field that
    // was not set.
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::ParseOptions(c.args, o, error)) << error;
    EXPECT_EQ(o.frames, c.frames);
    EXPECT_EQ(o.platform.dataDir, c.dataDir);
  }
  app::Options help;
  std::string error;
  ASSERT_TRUE(app::ParseOptions(Args{"-h"}, help, error));
  EXPECT_TRUE(help.help);
  // Zero can mean "unset" without ambiguity because the parser refuses 0 as a given budget; the
  // accepted range starts at 1.
  EXPECT_EQ(help.luaBudget, 0u) << "unset: the engine's default";
  // The lowest and highest accepted budgets, one in each spelling. The vector's type is written
  // out because nested braces alone give the loop nothing to deduce from.
  for (const auto& [args, budget] : std::vector<std::pair<Args, std::uint64_t>>{
           {{"--lua-budget", "1"}, 1}, {{"--lua-budget=1000000000000"}, 1000000000000ull}}) {
    app::Options o;
    ASSERT_TRUE(app::ParseOptions(args, o, error)) << error;
    EXPECT_EQ(o.luaBudget, budget);
  }
}

TEST(Options, EveryBadValueIsRefusedWithAReasonNamingTheOption) {
  struct Case {
    Args args;
    // Matched as a substring, so a row may stop after the quoted value or go on to spell out the
    // range.
    std::string reason;  // a part of the error
  };
  // A word after an option that begins with a dash is read as its value only if it looks like a
  // negative number: "--frames -1" is refused for its range, while "--frames -x1" and "--data-dir
  // -v" are refused as having no value. With "=", the text after it is the value, and an empty one
  // counts as missing.
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames="}, "--frames needs a value"},
      {{"--frames", ""}, "--frames needs a value"},
      {{"--frames", "+900"}, "--frames: \"+900\" is not a whole number"},
      {{"--frames", " 900"}, "--frames: \" 900\" is not a whole number"},
      {{"--frames", "900 "}, "--frames: \"900 \" is not a whole number"},
      {{"--frames=-1"}, "--frames: \"-1\" is not a whole number"},
      {{"--frames", "1000000001"}, "--frames: \"1000000001\" is not a whole number"},
      // A negative number is a value out of range, not a missing one.
      {{"--frames", "-1"}, "--frames: \"-1\" is not a whole number from 0 to 1000000000"},
      {{"--screenshot-at", "-30"}, "--screenshot-at: \"-30\" is not a whole number from 0"},
      {{"--seed", "-7"}, "--seed: \"-7\" is not a whole number"},
      {{"--lua-budget", "-5"}, "--lua-budget: \"-5\" is not a whole number from 1"},
      {{"--frames", "-"}, "--frames needs a value"},
      {{"--frames", "-x1"}, "--frames needs a value"},
      {{"--data-dir", "-v"}, "--data-dir needs a value"},
      {{"--frames", "99999999999999999999"}, "--frames: \"99999999999999999999\""},
      {{"--frames", "12x"}, "--frames: \"12x\""},
      {{"--frames", "0x10"}, "--frames: \"0x10\""},
      {{"--screenshot-at", "+1"}, "--screenshot-at: \"+1\""},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--input="}, "--input needs a value"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--data-dir="}, "--data-dir needs a value"},
      {{"--data-dir", ""}, "--data-dir needs a value"},
      // A forgotten value does not swallow the next option.
      {{"--data-dir", "--headless"}, "--data-dir needs a value"},
      {{"--packed-dir"}, "--packed-dir needs a value"},
      {{"--resources-dir="}, "--resources-dir needs a value"},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "+7"}, "--seed: \"+7\" is not a whole number"},
      {{"--seed", " 7"}, "--seed: \" 7\" is not a whole number"},
      {{"--seed=12x"}, "--seed: \"12x\""},
      {{"--seed", "18446744073709551616"}, "--seed: \"18446744073709551616\""},
      {{"--sdk-answer", "maybe"}, "--sdk-answer: \"maybe\" is not success, failure or retry"},
      {{"--sdk-answer=Retry"}, "--sdk-answer: \"Retry\""},
      {{"--sdk-answer"}, "--sdk-answer needs a value"},
      {{"--lua-budget"}, "--lua-budget needs a value"},
      {{"--lua-budget", "0"}, "--lua-budget: \"0\" is not a whole number from 1 to 1000000000000"},
      {{"--lua-budget", "+5"}, "--lua-budget: \"+5\""},
      {{"--lua-budget=1e6"}, "--lua-budget: \"1e6\""},
      {{"--lua-budget", "1000000000001"}, "--lua-budget: \"1000000000001\""},
      {{"--headless=1"}, "--headless takes no value"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--data-dirs", "/x"}, "unknown option --data-dirs"},
      {{"--frame=9"}, "unknown option --frame"},
      {{"-x"}, "unknown option -x"},
      {{"stray"}, "unknown option stray"},
      {{"--headless", "--frames", "30", "--bogus"}, "unknown option --bogus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // Must start empty for each row, as the last check of the loop expects the data folder to be
    // still unset after the refusal.
    app::Options o;
    std::string error;
    // These checks do not stop the test, so one run reports each row that fails, and the trace
    // above tells which.
    EXPECT_FALSE(app::ParseOptions(c.args, o, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    // A refused --data-dir never leaves a folder behind to fall back on.
    EXPECT_TRUE(o.platform.dataDir.empty());
  }
}

TEST(Options, TheUsageNamesEveryOption) {
  const std::string usage = app::Usage();
  // The list is kept by hand: a new option is checked against the usage text only once its name is
  // added here.
  for (const char* name : {"--headless", "--frames", "--data-dir", "--packed-dir", "--resources-dir", "--seed",
                           "--sdk-answer", "--screenshot", "--screenshot-at", "--demo-canvas", "--verbose", "--input",
                           "--lua-budget"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
}

}  // namespace
