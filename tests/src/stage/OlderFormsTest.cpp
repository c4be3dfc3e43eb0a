// The older entry points the stage keeps beside the tween command's path:
// the tween initialiser from two dictionaries, the one-shot slide-in and
// picture fade-out, the picture module that does nothing, the background
// component without behaviour and the back canvas's empty hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/input/Screen.h"
#include "src/core/GameFrameEntry.h"
#include "src/stage/BackCanvasManager.h"
#include "src/stage/masks/SlideMaskPoolSystem.h"
#include "src/stage/pictures/BGArguments.h"
#include "src/stage/pictures/ImageManager.h"
#include "src/stage/tweens/ImageFadeOut.h"
#include "src/stage/tweens/SlideTween.h"
#include "src/stage/tweens/TweenArgs.h"
#include "tests/src/stage/StageFixture.h"

namespace stagetest {
namespace {

// An angle in degrees brought into (-180, 180].
float Turn(float degrees) {
  // fmod keeps the sign of its input, so the value here lies between -360 and 360 and one
  // correction is enough: 270 becomes -90, and -180 becomes 180. Both sides of the angle check go
  // through this, so equal turns written differently still compare equal.
  float a = std::fmod(degrees, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

// A tween whose record comes from the two dictionaries and whose target is
// a given object.
class ConvertingTween : public avg::BaseTween {
 public:
  explicit ConvertingTween(engine::GameObject* target) : m_target(target) {}
  // A key that is absent leaves the record's own default in place, and other keys are ignored, so
  // even two empty dictionaries yield a record.
  std::unique_ptr<avg::TweenArgs> ConvertTweenArgs(const std::map<std::string, float>& fdict,
                                                   const std::map<std::string, std::string>& sdict) override {
    auto args = std::make_unique<avg::TweenArgs>();
    if (auto it = fdict.find("Time"); it != fdict.end()) args->Time = it->second;
    if (auto it = sdict.find("RoleName"); it != sdict.end()) args->RoleName = it->second;
    return args;
  }
  engine::GameObject* GetTarget() override { return m_target; }

 private:
  engine::GameObject* m_target;
};

TEST_F(StageSceneTest, TheDictionaryInitialiserOwnsItsRecordAndWakesAnInactiveTarget) {
  engine::GameObject* obj = engine::GameObject::Create("tweened", canvas->GetLayer(0));
  ConvertingTween tween(obj);
  // Execute has to come before Init here, because Init wakes only a target that has already been
  // found. The unexecuted tween at the end of this test shows the other order.
  tween.Execute();
  ASSERT_EQ(tween.Target(), obj);
  obj->SetActive(false);
  int ends = 0;
  {
    // The dictionaries are the caller's; the record must outlive them.
    const std::map<std::string, float> fdict{{"Time", 0.75f}};
    const std::map<std::string, std::string> sdict{{"RoleName", "aya"}};
    // The callback captures the counter by reference, so the counter is declared outside this
    // block while both dictionaries end with it. The checks that follow would read dead strings if
    // the record merely pointed into them.
    tween.Init(fdict, sdict, [&] { ++ends; }, "Time:0.75 RoleName:aya");
  }
  EXPECT_TRUE(obj->ActiveSelf()) << "the found target is activated";
  EXPECT_FLOAT_EQ(tween.Time(), 0.75f);
  ASSERT_NE(tween.Args(), nullptr);
  EXPECT_EQ(tween.Args()->RoleName, "aya");
  EXPECT_EQ(tween.ActionArgs(), "Time:0.75 RoleName:aya");
  tween.OnTweenComplete();
  EXPECT_EQ(ends, 1) << "the callback given is the one that reports";

  // A tween that converts nothing has no record, and one not yet executed
  // has no target to wake.
  engine::GameObject* other = engine::GameObject::Create("asleep", canvas->GetLayer(0));
  other->SetActive(false);
  avg::BaseTween plain;
  // The dictionary does hold a time of 2, yet the tween reports 0: the time is read from the
  // record, and the base class makes none.
  plain.Init({{"Time", 2.0f}}, {}, nullptr, "Time:2");
  EXPECT_EQ(plain.Args(), nullptr);
  EXPECT_EQ(plain.Time(), 0);
  ConvertingTween unexecuted(other);
  // This one does get a record, from empty dictionaries, so the missing Execute is what leaves its
  // target asleep.
  unexecuted.Init({}, {}, nullptr, "");
  EXPECT_FALSE(other->ActiveSelf());
}

TEST_F(StageSceneTest, TheOneShotSlideInMovesTheImageOverTheScreensPixelsAndReturnsTheMask) {
  // A screen that is not the design size: the one-shot form measures pixels.
  engine::Screen::SetSize(1000, 600);
  avg::SlideMaskPoolSystem* slides = avg::GameEntry::GameSystem()->SlideMaskPoolSystem();
  ASSERT_NE(slides, nullptr);
  const float w = 1000, h = 600;
  struct Case {
    const char* dir;
    engine::Vec2 size;
    float angle;
    engine::Vec2 from, to;
  };
  // The mask is twice as long as the screen along its path and travels its own length. For Right
  // that is 2000 by 600: centred on -500 it spans -1500 to 500 and covers the screen's -500 to
  // 500; centred on 1500 it spans 500 to 2500 and has just left. Up and Down swap width and height
  // because the image is turned a quarter, giving 1200 by 1000 moving from -300 to 900 for Up.
  const Case cases[] = {
      {"Up", {2 * h, w}, -90, {0, -0.5f * h}, {0, 1.5f * h}},
      {"Right", {2 * w, h}, 180, {-0.5f * w, 0}, {1.5f * w, 0}},
      {"Down", {2 * h, w}, 90, {0, 0.5f * h}, {0, -1.5f * h}},
      {"Left", {2 * w, h}, 0, {0.5f * w, 0}, {-1.5f * w, 0}},
      {"Fade", {0, 0}, 0, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    // A slide-out left its mask covering layer 5, recorded.
    engine::GameObject* image = slides->GetSlideMask(canvas->GetLayer(5));
    ASSERT_NE(image, nullptr);
    engine::GameObject* root = image->Parent();
    record->AddCommandInfo(avg::ENUM_SAVE_COMMAND::SlideTween, "covering");
    // Counted after the mask was taken out, so one more at the end means that this mask came back.
    const std::size_t parked = ParkedObjects(avg::ENUM_POOLTYPE::SlideMask);

    // Declared before the tween, and so destroyed after it, because Init is handed its address.
    const avg::TweenArgs args(std::string("Time:0.4 SlideDir:") + c.dir + " Layer:5");
    avg::SlideInTween slide;
    int commandEnds = 0, ends = 0;
    // Two separate counters tell apart the callback given to Init and the one given to OldExecute;
    // only the second may be called.
    slide.Init(&args, [&] { ++commandEnds; }, "old");
    EXPECT_TRUE(slide.OldExecute([&] { ++ends; }));
    EXPECT_EQ(slide.Target(), image) << "it takes the covering mask";
    EXPECT_EQ(image->SizeDelta(), c.size);
    EXPECT_NEAR(Turn(image->Euler().z), Turn(c.angle), 1e-3);
    EXPECT_EQ(image->AnchoredPosition(), c.from) << "the image itself is laid out";
    EXPECT_EQ(root->AnchoredPosition(), (engine::Vec2{0, 0})) << "not its root";

    // Six frames must not be enough for a slide of 0.4 seconds, which rules out a form that jumps
    // straight to its end.
    rt->RunFrames(6);
    EXPECT_EQ(ends, 0) << "still travelling";
    ASSERT_TRUE(RunUntil([&] { return ends == 1; }, 60));
    EXPECT_EQ(image->AnchoredPosition(), c.to);
    EXPECT_EQ(slides->QueueCount(), 0u);
    EXPECT_EQ(ParkedObjects(avg::ENUM_POOLTYPE::SlideMask), parked + 1) << "the mask is back in the pool";
    EXPECT_EQ(commandEnds, 0) << "the one-shot form reports only to its own callback";
    EXPECT_TRUE(record->HasCommandInfo(avg::ENUM_SAVE_COMMAND::SlideTween)) << "and leaves the record alone";
    // A few more frames show that the callback is not repeated once the mask has been returned.
    rt->RunFrames(3);
    EXPECT_EQ(ends, 1);
  }
}

TEST_F(StageSceneTest, TheOneShotFadeOutFadesThePictureAndCallsBackWithoutRemovingIt) {
  ASSERT_TRUE(Play("Helper.FGSet('fg_rain', 0)\nHelper.Batch()"));
  engine::RawImage* fg = canvas->FgMgr()->FGImg();
  ASSERT_EQ(fg->Alpha(), 1.0f);
  const Texts before = ListOf("FG");
  ASSERT_EQ(before.size(), 1u);

  // The target alpha is deliberately not zero, so the picture's final alpha can be told from the 0
  // it would have when hidden.
  const avg::TweenArgs args("Name: FuncName:5 Alpha:0.25 Time:0.3 ImageType:2");
  avg::ImageFadeOut fade;
  int commandEnds = 0, ends = 0;
  fade.Init(&args, [&] { ++commandEnds; }, "old");
  EXPECT_TRUE(fade.OldExecute([&] { ++ends; }));
  // Partway through, the alpha must lie strictly between the start of 1 and the target of 0.25.
  rt->RunFrames(3);
  EXPECT_GT(fg->Alpha(), 0.25f);
  EXPECT_LT(fg->Alpha(), 1.0f);
  ASSERT_TRUE(RunUntil([&] { return ends == 1; }, 60));
  EXPECT_EQ(fg->Alpha(), 0.25f);
  EXPECT_NE(fg->GetTexture(), nullptr) << "the picture stays";
  EXPECT_EQ(ListOf("FG"), before) << "and so does its record";
  EXPECT_EQ(commandEnds, 0);
  // The callback is not dropped after its first use, so calling the end by hand reports a second
  // time. A caller must not count on being called just once if it does this.
  fade.TweenComplete();
  EXPECT_EQ(ends, 2) << "the end calls the kept callback";

  // No picture of that kind: true at once, and nothing ever calls back.
  const avg::TweenArgs cutin("Alpha:0 Time:0.1 ImageType:3");
  avg::ImageFadeOut none;
  int noneEnds = 0;
  none.Init(&cutin, nullptr, "");
  // True therefore does not promise a callback: a caller that waits for one here would wait
  // forever.
  EXPECT_TRUE(none.OldExecute([&] { ++noneEnds; }));
  rt->RunFrames(10);
  EXPECT_EQ(noneEnds, 0);

  // A fade whose tween goes before it has ended takes its library tween along.
  const avg::TweenArgs back("Alpha:1 Time:0.5 ImageType:2");
  // Held by pointer so that the test can destroy the tween in the middle of its fade.
  auto gone = std::make_unique<avg::ImageFadeOut>();
  int goneEnds = 0;
  gone->Init(&back, nullptr, "");
  EXPECT_TRUE(gone->OldExecute([&] { ++goneEnds; }));
  rt->RunFrames(3);
  // The fade runs upward from the 0.25 left by the first one, so a value above that proves the
  // library tween had started before its owner goes. Had it survived the reset, the thirty frames
  // below would carry the alpha further.
  const float partway = fg->Alpha();
  EXPECT_GT(partway, 0.25f);
  gone.reset();
  rt->RunFrames(30);
  EXPECT_EQ(goneEnds, 0);
  EXPECT_EQ(fg->Alpha(), partway);
}

TEST_F(StageSceneTest, ThePictureModuleIsMadeByNothingAndChangesNothing) {
  // FindModule only looks, while GetModule below creates the module when there is none. The look
  // has to come first, or it would find the test's own module.
  EXPECT_EQ(avg::GameFrameEntry::FindModule<avg::ImageManager>(), nullptr);
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.FGSet('fg_rain', 0)\nHelper.Batch()"));
  // Taken with a background and a foreground on the stage, so that a change to either would show.
  const Texts before = CommandList();
  avg::ImageManager* images = avg::GameFrameEntry::GetModule<avg::ImageManager>();
  ASSERT_NE(images, nullptr);
  images->ImageCreate();
  images->ImageDel();
  rt->RunFrames(3);
  EXPECT_EQ(CommandList(), before);
  EXPECT_EQ(BGAlpha(1), 1.0f);
  EXPECT_EQ(canvas->FgMgr()->FGImg()->Alpha(), 1.0f);
  // Modules are reached through static calls, so the test takes out the one it made.
  avg::GameFrameEntry::RemoveModule(&avg::Type::Of<avg::ImageManager>());
  EXPECT_EQ(avg::GameFrameEntry::FindModule<avg::ImageManager>(), nullptr);
}

TEST_F(StageSceneTest, TheBackgroundComponentIsKnownByNameAndTheEmptyHooksChangeNothing) {
  // Scene and template data name it.
  engine::GameObject* obj = engine::GameObject::Create("bgargs", canvas->BaseTransf());
  // The result is a plain component pointer, so the cast below is what proves which class the name
  // produced.
  engine::Component* component = obj->AddComponentByName("BGArguments");
  ASSERT_NE(component, nullptr);
  EXPECT_NE(dynamic_cast<avg::BGArguments*>(component), nullptr);
  rt->RunFrames(2);
  EXPECT_EQ(obj->GetComponent<avg::BGArguments>(), component);

  // Checked at compile time: the type has no data members and no virtual functions, so adding
  // either breaks the build here.
  static_assert(std::is_empty_v<avg::BackCanvasManager>);
  [[maybe_unused]] avg::BackCanvasManager manager;

  ASSERT_TRUE(Play("Helper.FGSet('fg_rain', 0)\nHelper.Batch()"));
  const Texts before = CommandList();
  // The loader state is compared with what it was before the call, not with a fixed value, since
  // only a change matters.
  const bool hadLoader = canvas->FgMgr()->HasLoader();
  canvas->AddFGABName();
  EXPECT_EQ(CommandList(), before);
  EXPECT_EQ(canvas->FgMgr()->HasLoader(), hadLoader);
}

}  // namespace
}  // namespace stagetest
