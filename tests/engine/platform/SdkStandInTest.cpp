#include <any>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Json.h"
#include "engine/platform/SdkStandIn.h"

using engine::SdkAnswer;
using engine::SdkStandIn;

namespace platformtest {
namespace {

// Stands for the game's SDK callback listener: keeps every answer text.
class AnswerSink : public engine::Component {
 public:
  std::vector<std::string> answers;
  std::vector<std::uint64_t> frames;
  void OnAnswer(const std::string& json) {
    answers.push_back(json);
    frames.push_back(engine::Time::FrameCount());
  }
  // The static local limits registration to one per process, however many tests ask for it; the
  // comma expression turns the call into a value that can initialise it.
  static void RegisterOnce() {
    static const bool done = (engine::Messages::Register<AnswerSink, const std::string&>("Z3DCallback", &AnswerSink::OnAnswer), true);
    (void)done;
  }
};

class SdkStandInTest : public ::testing::Test {
 protected:
  // Reset comes before SetReceiver because it also forgets the receiver. The log counts are
  // cleared last, so nothing logged while setting up is counted in a test.
  void SetUp() override {
    AnswerSink::RegisterOnce();
    sdk.Reset();
    sdk.SetReceiver("SDKRoot", "Z3DCallback");
    // The object is found by name, so this must match the receiver set above.
    sink = engine::GameObject::Create("SDKRoot")->AddComponent<AnswerSink>();
    engine::Log::ResetCounts();
  }
  void TearDown() override { sdk.Reset(); }

  engine::Runtime rt;
  SdkStandIn& sdk = SdkStandIn::Instance();
  AnswerSink* sink = nullptr;
};

TEST_F(SdkStandInTest, LoginIsAnsweredOnALaterFrameAsConfigured) {
  struct Case {
    SdkAnswer answer;
    int result;
    const char* field;  // the text field the answer must carry, if any
  };
  const Case cases[] = {
      {SdkAnswer::Success, 10010, "accessKey"},
      {SdkAnswer::Failure, 300, "errormsg"},
      {SdkAnswer::Retry, 500, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SdkStandIn::AnswerName(c.answer)));
    sink->answers.clear();
    sink->frames.clear();
    sdk.SetAnswer(c.answer);
    // The frame of the call, compared below with the frame on which the sink got its answer.
    std::uint64_t called = rt.FrameCount();
    ASSERT_TRUE(sdk.Call("login"));
    EXPECT_TRUE(sink->answers.empty());  // never inside the call
    rt.RunFrames(1);
    ASSERT_EQ(sink->answers.size(), 1u);
    EXPECT_GT(sink->frames[0], called);
    auto json = engine::ParseJson(sink->answers[0]);
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["callbackType"], 1003);
    EXPECT_EQ((*json)["result"], c.result);
    if (c.field) {
      ASSERT_TRUE((*json)[c.field].is_string());
      EXPECT_FALSE((*json)[c.field].get<std::string>().empty());
    }
    // Failure and Retry answers must leave the key out altogether, not carry it empty.
    EXPECT_EQ(json->contains("accessKey"), c.answer == SdkAnswer::Success);
    rt.RunFrames(2);
    EXPECT_EQ(sink->answers.size(), 1u);  // answered once
  }
}

TEST_F(SdkStandInTest, CallsWithoutAnAnswerAreRecordedInOrder) {
  // All four are accepted with these argument counts but send nothing back, so the sink must still
  // be empty after two frames.
  ASSERT_TRUE(sdk.Call("init", {"true", "m", "a", "s", "k", "Server"}));
  ASSERT_TRUE(sdk.Call("createRole", {"200000", "100000"}));
  ASSERT_TRUE(sdk.Call("notifyZone", {"s", "Server", "200000", "100000"}));
  ASSERT_TRUE(sdk.Call("showToast", {"hello toast"}));
  // Checked straight after the toast, because a later info line would take its place as the last
  // one.
  EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Info).find("hello toast"), std::string::npos);
  rt.RunFrames(2);
  EXPECT_TRUE(sink->answers.empty());
  EXPECT_TRUE(sdk.Initialised());
  std::vector<std::string> methods;
  for (auto& call : sdk.Calls()) methods.push_back(call.method);
  EXPECT_EQ(methods, (std::vector<std::string>{"init", "createRole", "notifyZone", "showToast"}));
  EXPECT_EQ(sdk.Calls()[1].args, (std::vector<std::string>{"200000", "100000"}));
}

TEST_F(SdkStandInTest, UnknownMethodsAndWrongArgumentCountsDoNothing) {
  struct Case {
    const char* method;
    std::vector<std::string> args;
  };
  const Case cases[] = {{"logout", {}}, {"login", {"extra"}}, {"createRole", {"only one"}}, {"showToast", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Errors and warnings are added together, so a refusal may be logged at either level; the sum
    // is compared with its value before this case, as the counts run on through the loop.
    int logged = engine::Log::Count(engine::LogLevel::Error) + engine::Log::Count(engine::LogLevel::Warning);
    EXPECT_FALSE(sdk.Call(c.method, c.args));
    EXPECT_GT(engine::Log::Count(engine::LogLevel::Error) + engine::Log::Count(engine::LogLevel::Warning), logged);
  }
  rt.RunFrames(1);
  EXPECT_TRUE(sink->answers.empty());
  // A refused call leaves no record either.
  EXPECT_TRUE(sdk.Calls().empty());
}

TEST_F(SdkStandInTest, AnAnswerWithoutItsReceiverIsLoggedAndDropped) {
  // The call below still succeeds: the receiver is looked up at delivery, so its absence shows up
  // as a warning one frame later.
  sdk.SetReceiver("NoSuchRoot", "Z3DCallback");
  ASSERT_TRUE(sdk.Call("login"));
  rt.RunFrames(1);
  EXPECT_TRUE(sink->answers.empty());
  EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Warning).find("NoSuchRoot"), std::string::npos);
}

TEST_F(SdkStandInTest, TheReceiverIsFoundWhenTheAnswerArrives) {
  sdk.SetReceiver("LateRoot", "Z3DCallback");
  ASSERT_TRUE(sdk.Call("login"));
  // Made after the call but before the frame that delivers, so a lookup at call time would have
  // missed it.
  auto* late = engine::GameObject::Create("LateRoot")->AddComponent<AnswerSink>();
  rt.RunFrames(1);
  EXPECT_EQ(late->answers.size(), 1u);
}

TEST(SdkAnswerSetting, ParsedFromTextAndFromTheEnvironment) {
  EXPECT_EQ(SdkStandIn::ParseAnswer("success"), SdkAnswer::Success);
  EXPECT_EQ(SdkStandIn::ParseAnswer("failure"), SdkAnswer::Failure);
  EXPECT_EQ(SdkStandIn::ParseAnswer("retry"), SdkAnswer::Retry);
  // Matching is case-sensitive, and text that is no known name gives nullopt instead of a default.
  EXPECT_EQ(SdkStandIn::ParseAnswer("Retry"), std::nullopt);
  EXPECT_EQ(SdkStandIn::ParseAnswer(""), std::nullopt);

  SdkStandIn& sdk = SdkStandIn::Instance();
  setenv(SdkStandIn::kAnswerVariable, "retry", 1);
  // Reset is what reads the variable, so setenv has to come first.
  sdk.Reset();
  EXPECT_EQ(sdk.Answer(), SdkAnswer::Retry);
  engine::Log::ResetCounts();
  setenv(SdkStandIn::kAnswerVariable, "bogus", 1);
  // An unknown value falls back to Success with exactly one warning, which is why the counts are
  // cleared just before.
  sdk.Reset();
  EXPECT_EQ(sdk.Answer(), SdkAnswer::Success);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1);
  // The environment is shared by the whole process; left set, the value would reach later tests at
  // their next reset.
  unsetenv(SdkStandIn::kAnswerVariable);
  sdk.Reset();
  EXPECT_EQ(sdk.Answer(), SdkAnswer::Success);
}

TEST(SdkAnswerSetting, WithoutAFrameLoopTheAnswerIsDroppedWithAnError) {
  // The test means nothing while a runtime is alive. Without one the call is still accepted, and
  // the answer that cannot be delivered is reported as one error.
  ASSERT_EQ(engine::Runtime::Current(), nullptr);
  SdkStandIn& sdk = SdkStandIn::Instance();
  sdk.Reset();
  engine::Log::ResetCounts();
  EXPECT_TRUE(sdk.Call("login"));
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1);
  sdk.Reset();
}

}  // namespace
}  // namespace platformtest
