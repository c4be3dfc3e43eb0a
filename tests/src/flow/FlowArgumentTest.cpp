// The flow commands' argument texts, read at queueing time: what each takes
// from a text, and odd texts that must give a logged, harmless command (only
// the wait refuses, by throwing to the factory, which logs and queues nothing).
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/story/commands/FlagSaveAction.h"
#include "src/story/commands/JumpToFunctionInFile.h"
#include "src/story/commands/SamleAction.h"
#include "src/story/commands/TransferFlagAction.h"
#include "src/story/commands/UnlockCGAction.h"
#include "src/story/commands/WaitAction.h"
#include "tests/support/TestSupport.h"

namespace flowtest {
namespace {

TEST(FlowArgumentTest, EachCommandReadsItsKeys) {
  avg::TransferFlagAction flag("Type:main key:flagA value:3");
  EXPECT_EQ(flag.FlagType(), "main");
  EXPECT_EQ(flag.Key(), "flagA");
  EXPECT_EQ(flag.Value(), 3);
  EXPECT_EQ(avg::TransferFlagAction("Type:save key:b value:-7").Value(), -7);
  EXPECT_EQ(avg::FlagSaveAction("switch:2").Switch(), 2);
  avg::JumpToFunctionInFile jump("path:ferry func:branch.crossing");
  EXPECT_EQ(jump.Script(), "ferry");
  EXPECT_EQ(jump.Func(), "branch.crossing");
  EXPECT_EQ(avg::JumpToFunctionInFile("func:next").Script(), "");
  EXPECT_EQ(avg::WaitAction("t:1.5").Waiting(), 1.5f);
  EXPECT_EQ(avg::WaitAction("t:0").Waiting(), 0);
  EXPECT_EQ(avg::UnlockCGAction("4000000000").Id(), 4000000000u);
}

TEST(FlowArgumentTest, OddTextsGiveHarmlessCommands) {
  testsupport::LogCapture log;
  const std::vector<std::string> texts = {
      "", ":", "::::", " ", "t:", "t:-1", "t:-0", "t:1e40", "t:inf", "t:nan", "t: 2", "t:1 t:2", "t:0x10",
      "Type: key: value:", "Type:main key:a value:99999999999999999999", "switch:2.5", "switch:-2147483649",
      "path: func:", "4294967296", "-1", "12abc", std::string("t:1\0 x", 6), "名前:値 t:3", std::string(5000, ':')};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size() > 40 ? text.substr(0, 40) + "..." : text);
    avg::WaitAction wait(text);
    EXPECT_TRUE(std::isfinite(wait.Waiting()));
    EXPECT_GE(wait.Waiting(), 0) << "every wait ends";
    (void)avg::TransferFlagAction(text).Value();
    (void)avg::FlagSaveAction(text).Switch();
    (void)avg::JumpToFunctionInFile(text).Func();
    (void)avg::UnlockCGAction(text).Id();
    (void)avg::SamleAction(text).TextId();
  }
  EXPECT_FALSE(avg::UnlockCGAction("4294967296").Id().has_value()) << "out of the id's range";
  EXPECT_FALSE(avg::UnlockCGAction("-1").Id().has_value());
  EXPECT_FALSE(avg::FlagSaveAction("switch:2.5").Switch().has_value());
  EXPECT_EQ(avg::TransferFlagAction("Type:main key:a value:99999999999999999999").Value(), 0);
  EXPECT_EQ(avg::WaitAction("t:-1").Waiting(), 0);
}

// A wait whose time cannot be read is made all the same, waits nothing and
// says why once; only a readable time is kept.
TEST(FlowArgumentTest, AWaitWithoutAReadableTimeIsLoggedAndWaitsNothing) {
  struct Case {
    const char* text;
    float waiting;
    const char* logged;  // nullptr: nothing at error level
  };
  const Case cases[] = {
      {"", 0, "WaitAction: \"\" has no wait time \"t\" in seconds; it waits 0 seconds"},
      {"time:1", 0, "WaitAction: \"time:1\" has no wait time \"t\""},
      {"t:", 0, "WaitAction: the wait time \"t:\" is not a number of seconds; it waits 0 seconds"},
      {"t:soon", 0, "WaitAction: the wait time \"t:soon\" is not a number of seconds"},
      {"t:nan", 0, "the wait time \"t:nan\" is not a number"},
      {"t:2.5", 2.5f, nullptr},
      {"t:inf", 0, nullptr},  // a warning: an endless wait
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testsupport::LogCapture log;
    avg::WaitAction wait(c.text);
    EXPECT_EQ(wait.Waiting(), c.waiting);
    EXPECT_EQ(wait.GetState(), avg::ActionState::NotStart) << "made like any other wait";
    if (c.logged) {
      EXPECT_EQ(log.Count(c.logged), 1);
      EXPECT_EQ(log.Count("WaitAction:"), 1) << "one line, not one per reading";
    } else {
      EXPECT_EQ(log.Count("is not a number"), 0);
      EXPECT_EQ(log.Count("has no wait time"), 0);
    }
  }
}

}  // namespace
}  // namespace flowtest
