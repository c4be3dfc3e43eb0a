// The framework's mask form and back-button form on the main scene.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "FormsFixture.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "src/assets/loaders/StaticAssetLoader.h"
#include "src/ui/UIMask.h"
#include "src/ui/UIMaskEvent.h"
#include "src/ui/UIResourceLoader.h"
#include "src/ui/widgets/PointerWidgets.h"
#include "src/ui/UIMaskViewModel.h"
#include "src/ui/VqUIcommonUI.h"

namespace formstest {
namespace {

// Opens forms on the scene that FormsTest provides, changes their data or presses their buttons,
// and runs frames until the effect shows. Fades, closing and loading take frames, so the tests
// wait on a condition and read the results afterwards. Tests that open a form unload it again at
// their end, because closing leaves the form object in place. The relay test needs no form and
// builds plain objects instead, while the loader test talks to the shared UIResourceLoader
// directly.
class FrameworkFormsTest : public FormsTest {};

TEST_F(FrameworkFormsTest, TheMaskFadesOutClosesItselfThenRunsItsAction) {
  std::vector<std::string> trace;
  avg::UIMaskViewModel model{false, nullptr};
  Open<avg::UIMask>(model);
  avg::UIMask* mask = Form<avg::UIMask>();
  ASSERT_NE(mask->MaskImage(), nullptr);
  EXPECT_FLOAT_EQ(mask->MaskImage()->Alpha(), 0) << "transparent once collected";
  EXPECT_EQ(mask->transform()->Parent(), LayerOf(UIFormType::Mask));

  // Fading in runs the action and leaves the form shown.
  model.isShow = true;
  // The action records whether the form is active at the moment it runs, so the text in the trace
  // shows the order of closing and action.
  model.ExecHandle = [&] { trace.push_back(mask->isActive() ? "in, shown" : "in, closed"); };
  mask->data = model;
  mask->RefreshView();
  // The wait is on the action and not on the alpha, so the alpha check below shows that the fade
  // has reached its end by the time the action has run.
  ASSERT_TRUE(RunUntil([&] { return !trace.empty(); }, 60));
  EXPECT_FLOAT_EQ(mask->MaskImage()->Alpha(), 1);
  EXPECT_EQ(trace.back(), "in, shown");

  // Fading out closes the form first, then runs the action.
  model.isShow = false;
  model.ExecHandle = [&] { trace.push_back(mask->isActive() ? "out, shown" : "out, closed"); };
  mask->data = model;
  mask->RefreshView();
  // The entry from fading in is still in the trace, so a size of 2 means the second action has
  // run.
  ASSERT_TRUE(RunUntil([&] { return trace.size() == 2; }, 60));
  EXPECT_EQ(trace.back(), "out, closed");
  // The image is still read after the form closed: closing makes the form inactive but does not
  // destroy it.
  EXPECT_FLOAT_EQ(mask->MaskImage()->Alpha(), 0);

  // Other page data changes nothing.
  mask->data = 5;
  // The int is not a UIMaskViewModel, so the refresh must start no fade. The 20 frames give a
  // stray action time to show up as a third entry.
  mask->RefreshView();
  rt->RunFrames(20);
  EXPECT_EQ(trace.size(), 2u);
  ui->ForceUnloadUI<avg::UIMask>();
}

TEST_F(FrameworkFormsTest, TheBackButtonClosesTheCommonForm) {
  Open<avg::VqUIcommonUI>();
  avg::VqUIcommonUI* form = Form<avg::VqUIcommonUI>();
  ASSERT_TRUE(form->isActive());
  // The button is found by its node name, so the form's template must keep a child "Back" that
  // carries a Button.
  engine::Button* back = form->transform()->Find("Back")->GetComponent<engine::Button>();
  back->Press();
  ASSERT_TRUE(RunUntil([&] { return !form->isActive(); }, 60));
  ui->ForceUnloadUI<avg::VqUIcommonUI>();
}

TEST_F(FrameworkFormsTest, TheMaskEventAddsTheMissingRelaysAndKeepsTheRepeatOneOff) {
  struct Case {
    const char* what;
    bool hasRepeat;
    bool hasMove;
  };
  const Case cases[] = {{"a bare object", false, false}, {"with both relays", true, true}, {"with the repeat relay", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* o = engine::GameObject::Create("Mask");
    o->MakeRect();
    // The object stays inactive while the relays are added, so UIMaskEvent wakes only at
    // SetActive(true) and finds the relays that are already there.
    o->SetActive(false);
    avg::RepeatPressEventTrigger* repeat = c.hasRepeat ? o->AddComponent<avg::RepeatPressEventTrigger>() : nullptr;
    // This relay is added and later looked up by its registered name, so the test depends on that
    // string staying the same.
    engine::Component* move = c.hasMove ? o->AddComponentByName("MovePressEventTrigger") : nullptr;
    auto* events = o->AddComponent<avg::UIMaskEvent>();
    o->SetActive(true);
    // One relay is expected in every case: the one UIMaskEvent added to the bare object, or the
    // one the test put there, with no second beside it.
    EXPECT_EQ(o->GetComponents<avg::RepeatPressEventTrigger>().size(), 1u);
    ASSERT_NE(events->RepeatPress.Get(), nullptr);
    if (repeat) {
      EXPECT_EQ(events->RepeatPress.Get(), repeat) << "the relay already there is used";
    }
    EXPECT_FALSE(events->RepeatPress->Enabled());
    ASSERT_NE(events->MovePress.Get(), nullptr);
    if (move) {
      EXPECT_EQ(events->MovePress.Get(), move);
    }
    EXPECT_EQ(events->MovePress->Owner().GetComponentByName("MovePressEventTrigger"), events->MovePress.Get());
    // The long press does nothing, even when someone switches the relay on.
    ASSERT_TRUE(events->RepeatPress->onLongPress);
    events->RepeatPress->onLongPress();
    engine::GameObject::Destroy(o);
  }
  rt->RunFrames(1);
}

TEST_F(FrameworkFormsTest, ATemplateRequestKeepsItsPageDataAndGivesItsLoaderBackOnceLoaded) {
  avg::UIResourceLoader& loader = avg::UIResourceLoader::Instance();
  EXPECT_EQ(&avg::UIResourceLoader::Instance(), &loader);
  // A name that was never requested gives a null pointer, so the pointer is checked before it is
  // read.
  EXPECT_EQ(loader.PageData("ui/uirequest"), nullptr);
  loader.LoadUI("ui/uirequest", 1);
  ASSERT_NE(loader.PageData("ui/uirequest"), nullptr);
  EXPECT_EQ(std::any_cast<int>(*loader.PageData("ui/uirequest")), 1);
  auto* shared = avg::AbstractResourceLoader::Find<avg::StaticAssetLoader>("ui/uirequest");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->RefCount(), 1) << "held while it loads";
  // Asked again: the new page data replaces the old one; the one shared
  // loader answers both.
  loader.LoadUI("ui/uirequest", std::string("second"));
  EXPECT_EQ(std::any_cast<std::string>(*loader.PageData("ui/uirequest")), "second");
  EXPECT_EQ(avg::AbstractResourceLoader::Find<avg::StaticAssetLoader>("ui/uirequest"), shared);
  // The Ref turns null when the loader is disposed of, where the plain pointer would dangle. The
  // wait therefore accepts either a completed loader or one that is gone already.
  engine::Ref<avg::AbstractResourceLoader> ref(shared);
  ASSERT_TRUE(RunUntil([&] { return !ref.Get() || ref->IsCompleted(); }, 60));
  rt->RunFrames(1);
  // Given back once loaded: unused until a collection disposes of it.
  EXPECT_TRUE(!ref.Get() || ref->RefCount() == 0);
  // A name that loads nothing is kept with its page data all the same.
  loader.LoadUI("ui/nosuchform", 3);
  EXPECT_EQ(std::any_cast<int>(*loader.PageData("ui/nosuchform")), 3);
  rt->RunFrames(5);
}

}  // namespace
}  // namespace formstest
