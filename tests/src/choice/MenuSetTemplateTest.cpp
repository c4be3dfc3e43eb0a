// The shipped choice form: its template has every node the form looks for,
// the answers of each count sit apart from each other above the talk window
// and inside the screen, the labels are readable at 1280 x 720, and a press
// of an answer's own button reaches the choice menu.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Template.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "tests/src/choice/ChoiceFixture.h"

namespace choicetest {
namespace {

class MenuSetTemplateTest : public ChoiceTest {
 protected:
  std::unique_ptr<engine::Template> shipped;
  avg::UIMenuSet shippedForm;

  void SetUp() override {
    ChoiceTest::SetUp();
    if (HasFatalFailure()) return;
    std::ifstream file(AVG_CONTENT_DIR "/bundles/ui/uimenuset/uimenuset.template.json");
    ASSERT_TRUE(file) << "the choice form's template is shipped";
    std::stringstream json;
    json << file.rdbuf();
    shipped = engine::Template::Load(json.str(), {}, "uimenuset");
    ASSERT_NE(shipped, nullptr);
    engine::GameObject* instance = shipped->Instantiate();
    ASSERT_NE(instance, nullptr);
    log->lines.clear();
    shippedForm.gameObject = instance;
    shippedForm.Init();
    menus->AttachForm(&shippedForm);
  }
};

TEST_F(MenuSetTemplateTest, TheTemplateHoldsEveryNodeTheFormLooksFor) {
  EXPECT_EQ(log->Count("[UIMenuSet]"), 0) << "no node is missing";
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(shippedForm.BtnMenu[static_cast<std::size_t>(i)].Get(), nullptr) << i;
    ASSERT_NE(shippedForm.MenuText[static_cast<std::size_t>(i)].Get(), nullptr) << i;
    EXPECT_GE(shippedForm.MenuText[static_cast<std::size_t>(i)].Get()->FontSize(), 24) << "readable at 1280 x 720";
    EXPECT_FALSE(shippedForm.IsAnswerShown(i)) << "hidden until a choice shows it";
  }
  for (const auto& anchor : shippedForm.Two) EXPECT_NE(anchor.Get(), nullptr);
  for (const auto& anchor : shippedForm.Three) EXPECT_NE(anchor.Get(), nullptr);
  for (const auto& anchor : shippedForm.Four) EXPECT_NE(anchor.Get(), nullptr);
  EXPECT_NE(shippedForm.BtnMask.Get(), nullptr);
  EXPECT_NE(shippedForm.BtnMenuButton.Get(), nullptr);
  EXPECT_NE(shippedForm.menuGroupTransf.Get(), nullptr);
  EXPECT_FALSE(shippedForm.isOpenMask());
}

TEST_F(MenuSetTemplateTest, EachCountOfAnswersSitsApartAboveTheTalkWindowAndInsideTheScreen) {
  // Design pixels from the centre: the talk window and its name plate reach
  // 240 pixels up from the bottom edge.
  constexpr float kTalkTop = -360.0f + 240.0f;
  constexpr float kHalfButton = 32.0f;
  const Texts all = {"Take the stranger across tonight", "Ask the stranger's name first",
                     "Wait in the archive until morning", "Row back alone"};
  for (int count = 2; count <= 4; ++count) {
    SCOPED_TRACE(count);
    Texts answers(all.begin(), all.begin() + count);
    std::string funcs = "funcs = {";
    for (int i = 0; i < count; ++i) funcs += "'branch.f" + std::to_string(i) + "',";
    auto choice = Choice(0, answers, funcs + "}");
    ASSERT_EQ(shippedForm.ShownCount(), count);
    for (int i = 0; i < count; ++i) {
      const float y = shippedForm.AnswerPosition(i).y;
      EXPECT_GT(y - kHalfButton, kTalkTop) << i;
      EXPECT_LT(y + kHalfButton, 360.0f) << i;
      if (i > 0) EXPECT_GE(shippedForm.AnswerPosition(i - 1).y - y, 2 * kHalfButton) << "no overlap with " << i - 1;
      EXPECT_EQ(shippedForm.AnswerText(i), answers[static_cast<std::size_t>(i)]);
    }
    menus->ResetMenuSetSystem();
  }
}

TEST_F(MenuSetTemplateTest, APressOfAnAnswersButtonReachesTheChoiceMenu) {
  auto choice = Choice(4, {"Cross", "Wait"}, "funcs = {'branch.cross', 'branch.wait'}");
  rt->RunFrames(1);  // the buttons' sound companions hook their clicks when they start
  shippedForm.BtnMenu[1].Get()->Press();
  EXPECT_TRUE(menus->IsClickLocked());
  EXPECT_EQ(global->JumpFuncName, "branch.wait");
  EXPECT_EQ(Keys(), (Texts{"Story1_Func1_4_1"}));
}

}  // namespace
}  // namespace choicetest
