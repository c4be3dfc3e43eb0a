// The shipped novel page and monologue form: their templates hold what the
// forms look for, the three slots sit top to bottom on a 1280x720 screen,
// and a tap on the page's mask reaches the novel system.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Template.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/story/talk/NovelAction.h"
#include "src/story/talk/NovelSystem.h"
#include "src/story/talk/NovelViewModel.h"
#include "src/story/talk/UIMonologue.h"
#include "src/story/talk/UINovel.h"
#include "tests/src/talk/TalkFixture.h"

namespace talktest {
namespace {

// Loads a template from the content folder, where the name serves as both folder and file name:
// "uinovel" gives uinovel/uinovel.template.json. A file that cannot be opened gives null, which
// the callers assert on before they instantiate.
std::unique_ptr<engine::Template> Shipped(const std::string& name) {
  std::ifstream file(AVG_CONTENT_DIR "/bundles/ui/" + name + "/" + name + ".template.json");
  if (!file) return nullptr;
  std::stringstream json;
  json << file.rdbuf();
  return engine::Template::Load(json.str(), {}, name);
}

class NovelTemplateTest : public TalkTest {};

TEST_F(NovelTemplateTest, ThePageHoldsThreeSlotsTopToBottomAndItsMaskCountsTheLines) {
  std::unique_ptr<engine::Template> shipped = Shipped("uinovel");
  ASSERT_NE(shipped, nullptr) << "the novel page's template is shipped";
  engine::GameObject* root = shipped->Instantiate();
  ASSERT_NE(root, nullptr);
  avg::UINovel page;
  // The root has to be set before Init, which fills the slots and the mask button that are checked
  // next.
  page.gameObject = root;
  page.Init();
  for (const auto& slot : page.TextList) ASSERT_NE(slot.Get(), nullptr);
  ASSERT_NE(page.BtnMask.Get(), nullptr);
  // Positions grow upward, so a slot further down the page has the smaller y.
  const float top = page.TopText.Get()->Owner().AnchoredPosition().y;
  const float middle = page.MiddleText.Get()->Owner().AnchoredPosition().y;
  const float bottom = page.BottomText.Get()->Owner().AnchoredPosition().y;
  EXPECT_GT(top, middle);
  EXPECT_GT(middle, bottom);
  // Subtracting the height from the slot's position gives its lower edge. A slot at -480 with a
  // height of 200 would end at -680, still above the limit of -720.
  EXPECT_GT(bottom - page.BottomText.Get()->Owner().SizeDelta().y, -720.0f) << "the bottom slot stays on screen";

  avg::NovelSystem* novel = avg::GameEntry::GameSystem()->NovelSystem();
  ASSERT_NE(novel, nullptr);
  novel->AttachWindow(&page);
  novel->StartPage();
  // Taken after the page starts and before the line runs, so the difference at the end belongs to
  // this line alone.
  const int base = Counted();
  auto line = avg::NovelAction::FromContent("On the page");
  line->Do();
  // Taps go through the button's own event, which also proves that Init connected the mask to the
  // page. The first one only ends the typing, and the second counts the line.
  page.BtnMask.Get()->OnClick().Invoke();
  EXPECT_EQ(page.TopText.Get()->GetText(), "On the page") << "the first tap shows the line whole";
  page.BtnMask.Get()->OnClick().Invoke();
  EXPECT_EQ(Counted(), base + 1);
  // The page is a local, so the system has to let go of it before it is destroyed.
  novel->AttachWindow(nullptr);
}

TEST_F(NovelTemplateTest, TheMonologueShowsItsTextInTheShippedForm) {
  std::unique_ptr<engine::Template> shipped = Shipped("uimonologue");
  ASSERT_NE(shipped, nullptr) << "the monologue's template is shipped";
  engine::GameObject* root = shipped->Instantiate();
  ASSERT_NE(root, nullptr);
  avg::UIMonologue form;
  form.gameObject = root;
  form.Init();
  ASSERT_NE(form.MsgText.Get(), nullptr);
  ASSERT_NE(form.BtnClick.Get(), nullptr);
  // Display shows what data holds at that moment, so the text is set first.
  form.data = avg::MonologueViewModel{"Quiet, at last."};
  form.Display();
  EXPECT_EQ(form.MsgText.Get()->GetText(), "Quiet, at last.");
}

}  // namespace
}  // namespace talktest
