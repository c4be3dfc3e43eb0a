// The typists outside the talk window: the character typist and the
// typing component follow the typing time of the speed system, an empty
// text completes at once, a skip shows the whole text; the text form's
// mask click first finishes the text, then completes.
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/story/talk/TypeTextComponent.h"
#include "src/story/talk/TypeWriter.h"
#include "tests/src/talk/TalkFixture.h"

namespace talktest {
namespace {

// Puts a text element on a bare node, to which each test adds the typist it needs. No talk window
// takes part: the tests set the text length in the speed system themselves and step the typists by
// hand.
class TypingComponentTest : public TalkTest {
 protected:
  engine::Text* text = nullptr;
  engine::GameObject* node = nullptr;
  void SetUp() override {
    TalkTest::SetUp();
    if (HasFatalFailure()) return;
    node = engine::GameObject::Create("Typed");
    text = node->AddComponent<engine::Text>();
  }
  // Frames until `done`, at most `maxSeconds`; the seconds it took.
  template <typename StepFn, typename DoneFn>
  float TimeUntil(StepFn step, DoneFn done, float maxSeconds = 10) {
    // The condition is checked before the first step, so something already finished takes 0 s. A
    // typing that never ends returns at about maxSeconds instead of hanging, and the caller's
    // check on the time then fails.
    float t = 0;
    while (!done() && t < maxSeconds) {
      step(kFrame);
      t += kFrame;
    }
    return t;
  }
};

const std::string kSixty(60, 'a');

TEST_F(TypingComponentTest, TypeWriterTypesSixtyCharactersAtSpeedThirtyInTwoSeconds) {
  auto* typist = node->AddComponent<avg::TypeWriter>();
  ASSERT_EQ(avg::TypeWriter::Instance(), typist);
  // The typing time comes from this length and not from the string passed to StartText, so it has
  // to be set first: 60 at 30 a second is 2 s.
  modes->SetTextLength(60);
  int done = 0;
  typist->StartText(kSixty, text, [&] { ++done; });
  EXPECT_FALSE(typist->isFinish);
  const float t = TimeUntil([&](float dt) { typist->Step(dt); }, [&] { return typist->isFinish; });
  EXPECT_NEAR(t, 2.0f, 0.05f);
  EXPECT_EQ(text->GetText(), kSixty);
  EXPECT_EQ(done, 1);
}

TEST_F(TypingComponentTest, TypeWriterShowsAnEmptyTextAtOnceAndSkipsToTheEnd) {
  auto* typist = node->AddComponent<avg::TypeWriter>();
  int done = 0;
  modes->SetTextLength(0);
  typist->StartText("", text, [&] { ++done; });
  EXPECT_TRUE(typist->isFinish);
  EXPECT_EQ(done, 1);
  modes->SetTextLength(60);
  typist->StartText(kSixty, text, [&] { ++done; });
  typist->Step(0.5f);
  typist->SkipTypeText();
  EXPECT_TRUE(typist->isFinish);
  EXPECT_EQ(text->GetText(), kSixty);
  // One call for the empty text and one for the skipped text: a skip runs the callback just as a
  // full typing does.
  EXPECT_EQ(done, 2);
  typist->StartText("x", nullptr, [&] { ++done; });  // no element: logged, nothing done
  EXPECT_EQ(done, 2);
}

TEST_F(TypingComponentTest, TypeTextComponentTypesOverTheTypingTime) {
  auto* typing = node->AddComponent<avg::TypeTextComponent>();
  // The component finds the text on its own node; the test never assigns it.
  ASSERT_EQ(typing->label.Get(), text);
  int done = 0;
  typing->SetOnComplete([&] { ++done; });
  modes->SetTextLength(60);
  // SetText returns the typing time in seconds.
  EXPECT_NEAR(typing->SetText(kSixty), 2.0f, 1e-4);
  EXPECT_TRUE(typing->IsSkippable());
  // 0 is also the answer for an empty text, so the return value alone does not tell a refusal from
  // an instant completion.
  EXPECT_EQ(typing->SetText("other"), 0) << "a running typing is not replaced";
  typing->Step(1.0f);
  EXPECT_EQ(done, 0);
  typing->SkipTypeText();
  EXPECT_EQ(text->GetText(), kSixty);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(typing->IsSkippable());
  modes->SetTextLength(0);
  EXPECT_EQ(typing->SetText(""), 0);
  EXPECT_EQ(done, 2) << "an empty text completes at once";
}

TEST_F(TypingComponentTest, MaskClickFinishesTheTextFirstThenCompletes) {
  auto* typist = node->AddComponent<avg::TypeWriter>();
  avg::UITextBase form;
  int completed = 0;
  form.SetCompleteHandler([&] { ++completed; });
  modes->SetTextLength(60);
  // The typist's callback is what tells the form that its text has played out, so the first click
  // must reach the typist for isPlayComplete to turn true.
  typist->StartText(kSixty, text, [&] { form.OnTextPlayComplete(); });
  form.OnMaskClick();
  EXPECT_EQ(text->GetText(), kSixty);
  EXPECT_TRUE(form.isPlayComplete);
  EXPECT_EQ(completed, 0);
  form.OnMaskClick();
  EXPECT_EQ(completed, 1);
  // The completing click also clears the flag, so a later text needs its own two clicks.
  EXPECT_FALSE(form.isPlayComplete);
}

}  // namespace
}  // namespace talktest
