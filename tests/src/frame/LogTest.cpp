/*
 * Checks the text, kind and number of the lines written by the logger and by failed assertions.
 * The clock is fixed, so the time in front of a line can be compared literally, and a capture
 * object collects the lines. They pile up, so the table loops clear them before each row.
 * Assertions are followed further: they log, then throw, and inside a running scene the exception
 * ends only the update that raised it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Clock.h"
#include "src/core/Debuger.h"
#include "src/core/Log.h"
#include "tests/src/frame/FrameFixture.h"

namespace avg {
namespace {

// Must match the row of equals signs that closes an error; its length is also used below to cut
// the tail off the text.
const std::string kSeparator(65, '=');

class FrameworkLogTest : public ::testing::Test {
 protected:
  // The time 09:05:03 with 123 milliseconds becomes "[09:05:03.1230]", because the fraction is
  // written with four digits.
  void SetUp() override { engine::Clock::SetFixed(engine::LocalTime::Make(2024, 1, 2, 9, 5, 3, 123)); }
  // The clock setting is static, so without this it would stay fixed for later tests.
  void TearDown() override { engine::Clock::UseSystem(); }
  frametest::LogCapture log;
};

TEST_F(FrameworkLogTest, LinesCarryTheTimeAndOnlyErrorsTheSeparator) {
  struct Case {
    const char* name;
    std::function<void()> write;
    // When false, no line is expected and the kind in that row is not looked at.
    bool written;
    engine::LogKind kind;
  };
  const std::vector<Case> cases = {
      {"trace", [] { Log::Trace("t {0}", 1); }, false, engine::LogKind::Warning},
      {"debug", [] { Log::Debug("d {0}", 1); }, false, engine::LogKind::Message},
      {"info", [] { Log::Info("hello {0}", 7); }, true, engine::LogKind::Message},
      {"warning", [] { Log::Warning("careful {0}", "x"); }, true, engine::LogKind::Warning},
      {"log warning", [] { Log::LogWarning("careful {0}", "x"); }, true, engine::LogKind::Warning},
  };
  for (const Case& c : cases) {
    log.lines.clear();
    c.write();
    // This has to stop the test on failure, because the check below reads the first line and there
    // might be none.
    ASSERT_EQ(log.lines.size(), c.written ? 1u : 0u) << c.name;
    if (c.written) {
      EXPECT_EQ(log.lines[0].kind, c.kind) << c.name;
    }
  }
  // Info and warnings are one line each; an error is set apart.
  log.lines.clear();
  Log::Info("hello {0}", 7);
  Log::Warning("careful {0}", "x");
  Log::Error("broken {0}", 3);
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.lines[0].text, "[09:05:03.1230]hello 7");
  EXPECT_EQ(log.lines[1].text, "[09:05:03.1230]careful x");
  EXPECT_EQ(log.lines[2].text.rfind("[09:05:03.1230][ERROR]broken 3\n\n", 0), 0u) << log.lines[2].text;
  // The tail is 69 characters long: two line breaks, the 65 of the separator and two more line
  // breaks. The part between start and tail names the call site, so it is left out of the
  // comparison.
  EXPECT_EQ(log.lines[2].text.substr(log.lines[2].text.size() - kSeparator.size() - 4), "\n\n" + kSeparator + "\n\n");
}

TEST_F(FrameworkLogTest, ErrorsNameTheReportingFileLineAndMethod) {
  int errors = 0;
  std::string raised;
  int id = Log::AddLogErrorEvent([&](const std::string& err) {
    ++errors;
    raised = err;
  });
  // Gives the line of the Log::Error call directly below. Nothing may be put between the two, or
  // the expected position no longer fits.
  const int line = __LINE__ + 1;
  Log::Error("broken {0}", 3);
  // The handler holds references to local variables, so it has to be removed before they go out of
  // scope.
  Log::RemoveLogErrorEvent(id);
  ASSERT_EQ(log.lines.size(), 1u);
  const std::string& text = log.lines[0].text;
  EXPECT_EQ(log.lines[0].kind, engine::LogKind::Error);
  EXPECT_EQ(text.rfind("[09:05:03.1230][ERROR]broken 3\n\n", 0), 0u) << text;
  EXPECT_NE(text.find(std::string(__FILE__) + ":" + std::to_string(line) + "\t"), std::string::npos) << text;
  EXPECT_NE(text.find("TestBody"), std::string::npos) << text;
  EXPECT_EQ(errors, 1);
  // Handlers receive the formatted message alone, without time, tag or call site.
  EXPECT_EQ(raised, "broken 3");
}

TEST_F(FrameworkLogTest, ExceptionsAreLoggedWithTheirInnerMessage) {
  try {
    try {
      throw std::runtime_error("inner");
    } catch (...) {
      // Has to be called while the first exception is being handled, because that is the one it
      // stores as the inner exception.
      std::throw_with_nested(std::logic_error("outer"));
    }
  } catch (const std::exception& e) {
    Log::LogException(e);
  }
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].text.find("[ERROR]Exception: outer InnerException: inner , "), std::string::npos);
}

TEST_F(FrameworkLogTest, FailedAssertLogsAndThrows) {
  struct Case {
    const char* name;
    std::function<void()> check;
    const char* message;  // nullptr: passes
  };
  const int* none = nullptr;
  const int value = 1;
  const std::vector<Case> cases = {
      {"true passes", [] { Debuger::Assert(true); }, nullptr},
      {"present object passes", [&] { Debuger::Assert(&value); }, nullptr},
      {"false", [] { Debuger::Assert(false); }, "Assert Failed! "},
      {"absent object", [&] { Debuger::Assert(none); }, "Assert Failed! "},
      {"with message", [] { Debuger::Assert(false, "bad {0}", 5); }, "Assert Failed! bad 5"},
  };
  for (const Case& c : cases) {
    log.lines.clear();
    if (!c.message) {
      EXPECT_NO_THROW(c.check()) << c.name;
      EXPECT_TRUE(log.lines.empty()) << c.name;
      continue;
    }
    try {
      c.check();
      ADD_FAILURE() << c.name << " did not throw";
    } catch (const AssertFailed& e) {
      // The exception carries only the message, while the log line checked below puts the time and
      // the tag in front of it.
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
    ASSERT_EQ(log.lines.size(), 1u) << c.name;
    EXPECT_EQ(log.lines[0].text.find(std::string("[09:05:03.1230][ERROR]") + c.message), 0u) << c.name;
    EXPECT_NE(log.lines[0].text.find(__FILE__), std::string::npos) << c.name;
  }
}

// Asserts halfway through each Update.
class Asserting : public engine::Component {
 public:
  int before = 0, after = 0;
  void Update() override {
    ++before;
    Debuger::Assert(false, "frame {0}", before);
    ++after;
  }
};
class Counting : public engine::Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

// Three updates begin and none gets past the assertion, so the component keeps its place in the
// frame after failing. The counting component on the same object still gets its three updates. The
// message for frame 2 appears once, since the number printed is the count of updates begun.
TEST_F(FrameworkLogTest, FailedAssertEndsOnlyTheCurrentOperation) {
  engine::Runtime rt;
  engine::GameObject* obj = engine::GameObject::Create("host");
  auto* asserting = obj->AddComponent<Asserting>();
  auto* counting = obj->AddComponent<Counting>();
  rt.RunFrames(3);
  EXPECT_EQ(asserting->before, 3);
  EXPECT_EQ(asserting->after, 0);
  EXPECT_EQ(counting->updates, 3);
  EXPECT_EQ(log.Count("[ERROR]Assert Failed! frame 2"), 1);
}

}  // namespace
}  // namespace avg
