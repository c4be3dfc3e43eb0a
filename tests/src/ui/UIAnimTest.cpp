// The interface animations on objects built here or read from a template,
// stepped at a fixed 1/30 s.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/Template.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "src/ui/AlpahFade.h"
#include "src/ui/TweldoHelper.h"
#include "src/ui/anim/AnimMoves.h"
#include "src/ui/anim/Anim_Fade.h"
#include "src/ui/anim/Anim_Move.h"
#include "src/ui/anim/Anim_NColor.h"
#include "src/ui/anim/Anim_NFade.h"
#include "src/ui/anim/Anim_NFadeAll.h"
#include "src/ui/anim/Anim_NGray.h"
#include "src/ui/anim/Anim_NMove.h"
#include "src/ui/anim/Anim_NRotate.h"
#include "src/ui/anim/Anim_NScale.h"
#include "src/ui/anim/Anim_Path.h"
#include "src/ui/anim/Anim_Scale.h"
#include "src/ui/anim/Anim_ScalePro.h"
#include "src/ui/anim/Anim_Text.h"
#include "src/ui/anim/Anim_TextNumber.h"
#include "src/ui/anim/UIAnimRegistration.h"

using avg::TweldoHelper;
using engine::GameObject;
using engine::Vec3;
using ET = avg::TweldoHelper::ETweenType;

namespace {

// Starts an animation or a tween, reads the animated value at once, then steps the runtime and
// reads it again, so both the immediate start and the timed run are checked. The fixture gives
// each test its own runtime and canvas. The usual order is to add a component, configure it, run
// one frame so that it starts, and call DoAnim. Frame counts stand for time: 15 frames are half a
// second. Running tweens are addressed by an id built from object and kind. The template tests
// load JSON text instead and gather error lines through a log handler.
constexpr float kFrame = 1.0f / 30.0f;

class UIAnimTest : public ::testing::Test {
 protected:
  // The templates name components by strings such as "Anim_NFade", so the types have to be
  // registered before a template is loaded. Doing it here covers each test, whatever order they
  // run in.
  void SetUp() override { avg::RegisterUIAnimComponents(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt->Step(kFrame);
  }
  // A canvas object with an image, not yet started.
  GameObject* ImageObject(const char* name = "Panel") {
    // The object hangs under the fixture's canvas and gets its rect before the image. No frame
    // runs in here, so the caller can still configure components before their first step.
    GameObject* o = GameObject::Create(name, canvas);
    o->MakeRect();
    o->AddComponent<engine::Image>();
    return o;
  }
  template <typename T>
  T* Anim(GameObject* o) {
    // Switching PlayOnStart off works because no frame passes between adding the component and
    // setting the flag. T must have PlayOnStart as a direct member; Anim_Scale keeps its flag
    // inside timing, so its row in the table of kinds sets it by hand.
    T* a = o->AddComponent<T>();
    a->PlayOnStart = false;
    return a;
  }

  // Members are initialised in declaration order, and the canvas initialiser below creates a game
  // object. The runtime therefore has to stay declared above canvas. Destruction goes the other
  // way round, and canvas is a plain pointer that releases nothing itself.
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  GameObject* canvas = [] {
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<engine::Canvas>();
    return c;
  }();
};

TEST_F(UIAnimTest, IdsNameTheObjectAndTheKind) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  // Asking twice must give the same id, because a run is found again later by computing its id
  // afresh rather than by keeping the first string.
  EXPECT_EQ(TweldoHelper::GenId(a, ET::ETT_Move), TweldoHelper::GenId(a, ET::ETT_Move));
  EXPECT_NE(TweldoHelper::GenId(a, ET::ETT_Move), TweldoHelper::GenId(a, ET::ETT_Scale));
  EXPECT_NE(TweldoHelper::GenId(a, ET::ETT_Move), TweldoHelper::GenId(b, ET::ETT_Move));
  const std::string id = TweldoHelper::GenId(a, ET::ETT_Move);
  // The suffix "-ETT_Move" has nine characters, hence the 9. A sequence from GetSequence must
  // carry the same id that GenId computes, or a lookup by object and kind would miss it.
  EXPECT_EQ(id.substr(id.size() - 9), "-ETT_Move");
  EXPECT_EQ(TweldoHelper::GetSequence(a, ET::ETT_Color).Id(), TweldoHelper::GenId(a, ET::ETT_Color));
}

TEST_F(UIAnimTest, KillTweenerCompletesOrLeavesTheValuesWhereTheyAre) {
  for (bool complete : {true, false}) {
    SCOPED_TRACE(complete ? "completing" : "stopping");
    GameObject* o = GameObject::Create("moved");
    engine::Sequence seq = TweldoHelper::GetSequence(o, ET::ETT_Move);
    seq.Append(engine::Tween::MoveLocal(o, {100, 0, 0}, 1).SetEase(engine::Ease::Linear));
    // Linear over one second puts x near 50 after 15 frames. The wide band from 20 to 80 only
    // establishes that the run is under way, so that completing (100) and stopping (the value in
    // mid) cannot be confused.
    Frames(15);
    const float mid = o->LocalPosition().x;
    ASSERT_GT(mid, 20);
    ASSERT_LT(mid, 80);
    TweldoHelper::KillTweener(o, ET::ETT_Scale, complete);  // another kind: untouched
    EXPECT_TRUE(engine::TweenManager::IsPlaying(TweldoHelper::GenId(o, ET::ETT_Move)));
    TweldoHelper::KillTweener(o, ET::ETT_Move, complete);
    EXPECT_FALSE(engine::TweenManager::IsPlaying(TweldoHelper::GenId(o, ET::ETT_Move)));
    EXPECT_FLOAT_EQ(o->LocalPosition().x, complete ? 100.0f : mid);
    // These 30 frames would carry the one-second run past its end if it were still alive, 45
    // frames in total. An unchanged x shows that the kill ended the run and did not merely pause
    // the reading.
    Frames(30);
    EXPECT_FLOAT_EQ(o->LocalPosition().x, complete ? 100.0f : mid);
  }
  // Nothing running: nothing happens.
  TweldoHelper::KillTweener(GameObject::Create("still"), ET::ETT_Move, true);
}

TEST_F(UIAnimTest, RestartingAFadeCompletesTheOldRunFirstWhenAsked) {
  for (bool finish : {true, false}) {
    SCOPED_TRACE(finish ? "finish last" : "stop last");
    GameObject* o = ImageObject();
    auto* fade = Anim<avg::Anim_NFade>(o);
    fade->FinishLastAnim = finish;
    int completes = 0;
    fade->OnAnimComplete.AddListener([&] { ++completes; });
    std::vector<float> alphaAtCompletion;
    auto* image = o->GetComponent<engine::Image>();
    // This second listener records the alpha at the moment of completion. It separates a jump to
    // the end value followed by the event from an event raised while the image is still half
    // faded.
    fade->OnAnimComplete.AddListener([&] { alphaAtCompletion.push_back(image->Alpha()); });
    Frames(1);
    fade->DoAnim();
    // The start value is expected without a frame in between, so DoAnim itself has to write it.
    // Ten frames later the alpha lies strictly between the ends, which makes the restart below
    // interrupt a real run.
    EXPECT_FLOAT_EQ(image->Alpha(), 0);
    Frames(10);
    ASSERT_GT(image->Alpha(), 0.2f);
    ASSERT_LT(image->Alpha(), 0.5f);
    fade->DoAnim();
    if (finish) {
      // This is an ASSERT because the next line reads element 0 of the vector, which is empty if
      // no completion was reported.
      ASSERT_EQ(completes, 1) << "the old run jumps to its end";
      EXPECT_FLOAT_EQ(alphaAtCompletion[0], 1);
    } else {
      EXPECT_EQ(completes, 0);
    }
    EXPECT_FLOAT_EQ(image->Alpha(), 0) << "the new run starts from the start";
    Frames(40);
    // With finishing on, the count is one for the interrupted run plus one for the new run. With
    // it off, the interrupted run ends silently and only the new one counts. The 40 frames also
    // end the run before the locals captured by the listeners go out of scope.
    EXPECT_EQ(completes, finish ? 2 : 1);
    EXPECT_FLOAT_EQ(image->Alpha(), 1);
  }
}

TEST_F(UIAnimTest, ASameTypeRestartEndsAnotherComponentsColourTween) {
  GameObject* o = ImageObject();
  auto* image = o->GetComponent<engine::Image>();
  auto* tint = Anim<avg::Anim_NColor>(o);
  // The tint moves green from 1 to 0 while the fade works on alpha, and both write the same image
  // colour. Green therefore tells which of the two components is still writing.
  tint->StartValue = engine::Color{1, 1, 1, 1};
  tint->EndValue = engine::Color{1, 0, 0, 1};
  int tintDone = 0;
  tint->OnAnimComplete.AddListener([&] { ++tintDone; });
  auto* fade = Anim<avg::Anim_NFade>(o);
  // SameType makes the fade's start end the colour run of a different component on the same
  // object. The tint completes instead of stopping, so its listener fires and green lands on 0.
  fade->AnimExcType = avg::EAnimExclusiveType::EAET_SameType;
  fade->StartValue = 1;
  fade->EndValue = 0.5f;
  Frames(1);
  tint->DoAnim();
  Frames(6);
  ASSERT_GT(image->GetColor().g, 0.5f);
  fade->DoAnim();
  EXPECT_EQ(tintDone, 1);
  EXPECT_FLOAT_EQ(image->GetColor().g, 0) << "the colour tween jumped to its end";
  // Forty frames would let a surviving tint write green again. Green staying at 0 while alpha
  // reaches 0.5 shows that the fade leaves the other channels as it found them.
  Frames(40);
  EXPECT_FLOAT_EQ(image->GetColor().g, 0) << "and no longer runs";
  EXPECT_FLOAT_EQ(image->Alpha(), 0.5f);

  // Its own kind only: the default stops just the component's own run.
  auto* again = Anim<avg::Anim_NColor>(o);
  again->EndValue = engine::Color{0, 0, 1, 1};
  again->DoAnim();
  // The exclusion type that matters is that of the component being started, at the time of its
  // DoAnim. Setting it on the fade after the colour run has begun is therefore early enough.
  fade->AnimExcType = avg::EAnimExclusiveType::EAET_Self;
  Frames(3);
  fade->DoAnim();
  // The sequence id held by the component is the handle for asking whether its run is alive. Under
  // SameType the same call would have ended it, as the first half of the test shows.
  EXPECT_TRUE(engine::TweenManager::IsPlaying(again->AnimSequence.Id()));
}

TEST_F(UIAnimTest, APathFollowsItsPointsAndReportsItsEndOnce) {
  GameObject* o = GameObject::Create("walker");
  auto* path = o->AddComponent<avg::Anim_Path>();
  path->PlayOnStart = false;
  path->Pathtype = engine::PathType::Linear;
  path->Duration = 1;
  // Two legs of 100 each give a length of 200. Three quarters of that is 150: the whole first leg
  // and 50 up the second, which is the point (100, 50) checked at half time.
  path->Paths = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
  int done = 0;
  path->SetOnComplete([&] { ++done; });
  // The object is put away from the path first, so that reading (0, 0) straight after Play shows a
  // placement and not a leftover default.
  o->SetLocalPosition({-50, -50, 0});
  path->Play();
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 0) << "placed on the first point";
  EXPECT_FLOAT_EQ(o->LocalPosition().y, 0);
  // The library's default curve (out-quad): halfway in time is three
  // quarters of the way, past the corner.
  Frames(15);
  EXPECT_NEAR(o->LocalPosition().x, 100, 0.01);
  EXPECT_NEAR(o->LocalPosition().y, 50, 2);
  // Together with the first 15 this makes 33 frames, or 1.1 s, a little past the one-second
  // duration. The callback count of 1 then covers the frames after the end as well.
  Frames(18);
  EXPECT_NEAR(o->LocalPosition().x, 100, 0.01);
  EXPECT_NEAR(o->LocalPosition().y, 100, 0.01);
  EXPECT_EQ(done, 1);

  // No points: nothing moves.
  path->Paths.clear();
  o->SetLocalPosition({5, 5, 0});
  path->Play();
  Frames(5);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 5);
}

// One row per kind: the value right after the start and after the run.
struct KindCase {
  const char* name;
  // The row keeps add and start apart because the loop runs one frame between them. Nothing may be
  // captured from the row's own component, so start looks it up again by type.
  std::function<void(GameObject*)> add;  // adds and configures the component
  std::function<void(GameObject*)> start;
  std::function<float(GameObject*)> read;
  float atStart;
  float atEnd;
};

TEST_F(UIAnimTest, EachKindStartsAtItsStartValueAndEndsAtItsEndValue) {
  auto alpha = [](GameObject* o) { return o->GetComponent<engine::Image>()->Alpha(); };
  auto red = [](GameObject* o) { return o->GetComponent<engine::Image>()->GetColor().r; };
  // Moves are read through the anchored position, the same coordinate in which the offset row
  // places its object.
  auto x = [](GameObject* o) { return o->AnchoredPosition3D().x; };
  auto sx = [](GameObject* o) { return o->LocalScale().x; };
  auto rz = [](GameObject* o) { return o->LocalEuler().z; };
  const std::vector<KindCase> cases = {
      {"NMove", [](GameObject* o) {
         auto* a = o->AddComponent<avg::Anim_NMove>();
         a->PlayOnStart = false; a->bUseStartPos = true; a->StartPos = {10, 0, 0}; a->EndPos = {60, 0, 0};
       }, [](GameObject* o) { o->GetComponent<avg::Anim_NMove>()->DoAnim(); }, x, 10, 60},
      {"NMove by an offset", [](GameObject* o) {
         auto* a = o->AddComponent<avg::Anim_NMove>();
         // With an offset, EndPos is a distance and not a target: from x = 5 a move by 25 ends at
         // 30. The position set on the next line is the base, so it has to be in place before the
         // run starts.
         a->PlayOnStart = false; a->bMoveOffset = true; a->EndPos = {25, 0, 0};
         o->SetAnchoredPosition3D({5, 0, 0});
       }, [](GameObject* o) { o->GetComponent<avg::Anim_NMove>()->DoAnim(); }, x, 5, 30},
      {"NScale", [](GameObject* o) {
         auto* a = o->AddComponent<avg::Anim_NScale>();
         a->PlayOnStart = false; a->StartScale = {0.5f, 0.5f, 1}; a->EndScale = {2, 2, 1};
       }, [](GameObject* o) { o->GetComponent<avg::Anim_NScale>()->DoAnim(); }, sx, 0.5f, 2},
      {"NRotate", [](GameObject* o) {
         auto* a = o->AddComponent<avg::Anim_NRotate>();
         a->PlayOnStart = false; a->StartValue = {0, 0, 0}; a->EndValue = {0, 0, 90};
       }, [](GameObject* o) { o->GetComponent<avg::Anim_NRotate>()->DoAnim(); }, rz, 0, 90},
      {"NColor", [](GameObject* o) {
         auto* a = o->AddComponent<avg::Anim_NColor>();
         a->PlayOnStart = false; a->StartValue = {0, 0, 0, 1}; a->EndValue = {1, 1, 1, 1};
       }, [](GameObject* o) { o->GetComponent<avg::Anim_NColor>()->DoAnim(); }, red, 0, 1},
      {"NFade", [](GameObject* o) { o->AddComponent<avg::Anim_NFade>()->PlayOnStart = false; },
       [](GameObject* o) { o->GetComponent<avg::Anim_NFade>()->DoAnim(); }, alpha, 0, 1},
      {"NFadeAll", [](GameObject* o) {
         // Running downwards from 1 to 0.25 also covers a start above the end. The reading is
         // taken from the image on the animated object itself.
         auto* a = o->AddComponent<avg::Anim_NFadeAll>();
         a->PlayOnStart = false; a->StartValue = 1; a->EndValue = 0.25f;
       }, [](GameObject* o) { o->GetComponent<avg::Anim_NFadeAll>()->DoAnim(); }, alpha, 1, 0.25f},
      {"Scale", [](GameObject* o) {
         auto* a = o->AddComponent<avg::Anim_Scale>();
         a->timing.PlayOnStart = false; a->StartScale = {0, 0, 0}; a->EndScale = {1.5f, 1.5f, 1};
       }, [](GameObject* o) { o->GetComponent<avg::Anim_Scale>()->DoAnim(); }, sx, 0, 1.5f},
      {"ScalePro", [](GameObject* o) {
         auto* a = o->AddComponent<avg::Anim_ScalePro>();
         // The scale passes through 3 on its way from 0.2 to 1, in two parts of half a second.
         // Reading 1 at the end therefore requires the second part to have run, not just the
         // first.
         a->StartScale = {0.2f, 0.2f, 1}; a->InterScale = {3, 3, 1}; a->EndScale = {1, 1, 1};
         a->Duration2Inter = 0.5f; a->Duration2End = 0.5f;
       }, [](GameObject* o) { o->GetComponent<avg::Anim_ScalePro>()->DoAnim(); }, sx, 0.2f, 1},
      {"Move", [](GameObject* o) {
         auto* a = o->AddComponent<avg::Anim_Move>();
         a->bUseStartPos = true; a->StartPos = {-40, 0, 0}; a->EndPos = {0, 0, 0};
       }, [](GameObject* o) { o->GetComponent<avg::Anim_Move>()->DoAnim(); }, x, -40, 0},
      {"Fade", [](GameObject* o) { o->AddComponent<avg::Anim_Fade>()->InvokeTime = 100; },
       [](GameObject* o) { o->GetComponent<avg::Anim_Fade>()->DoAnim(); }, alpha, 0, 1},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = ImageObject(c.name);
    c.add(o);
    Frames(1);
    c.start(o);
    // No frame lies between start and this reading, so each kind has to apply its start value
    // inside DoAnim. A kind that waited for its first update would still show the untouched object
    // here.
    EXPECT_NEAR(c.read(o), c.atStart, 1e-4);
    // The 45 frames are 1.5 s, which leaves room after a run of one second, such as the two halves
    // of ScalePro.
    Frames(45);
    EXPECT_NEAR(c.read(o), c.atEnd, 1e-4);
  }
}

TEST_F(UIAnimTest, StartingFromTheCurrentValueShortensTheRunAndAZeroSpanKeepsIt) {
  struct Row {
    float duration, start, current, end, expected;
  };
  // The result is the duration times the share of the span still ahead: from 0 to 1 with the
  // current value at 0.5, one second becomes 0.5. A current value beyond the end, 2 on the way to
  // 1, gives 0 and not a negative time. Equal start and end would divide by zero, so the full
  // duration is kept.
  for (const Row& r : {Row{1, 0, 0.5f, 1, 0.5f}, Row{2, 0, 0, 1, 2}, Row{1, 0, 1, 1, 0}, Row{1, 1, 0.3f, 1, 1},
                       Row{1, 0, 2, 1, 0}}) {
    const float got = avg::AnimMoves::RemainingDuration(r.duration, r.start, r.current, r.end);
    EXPECT_TRUE(std::isfinite(got));
    EXPECT_FLOAT_EQ(got, r.expected) << r.start << " " << r.current << " " << r.end;
  }
  // Start and end equal on x: the scale still runs to its end.
  GameObject* o = ImageObject();
  auto* a = Anim<avg::Anim_NScale>(o);
  a->UseCurrentAsStart = true;
  // Start and end are both 1 on x but 0 and 2 on y. A remaining time taken from x alone has no
  // span to measure, and the run must still bring y to 2.
  a->StartScale = {1, 0, 1};
  a->EndScale = {1, 2, 1};
  Frames(1);
  a->DoAnim();
  Frames(45);
  EXPECT_FLOAT_EQ(o->LocalScale().y, 2);
}

TEST_F(UIAnimTest, ACounterReachesItsTargetAndAZeroStepStops) {
  GameObject* o = GameObject::Create("count", canvas);
  o->MakeRect();
  auto* text = o->AddComponent<engine::Text>();
  text->SetText("10");
  auto* counter = o->AddComponent<avg::Anim_TextNumber>();
  counter->Duration = 0.5f;
  Frames(1);
  counter->PlayNumberAnim(20);
  // Three frames are 0.1 s of a 0.5 s count, so the counter must still be running. The 60 frames
  // afterwards are far more than it needs, and bPlay has to have dropped by itself.
  Frames(3);
  EXPECT_TRUE(counter->bPlay);
  Frames(60);
  EXPECT_FALSE(counter->bPlay);
  EXPECT_EQ(text->GetText(), "20");

  counter->DecimalsCount = 2;
  // The target equals the number shown, so the step is zero and could not bring the count to an
  // end by moving. The text is still rewritten with the new number of decimals, from "20" to
  // "20.00".
  counter->PlayNumberAnim(20);  // already shown: nothing to count
  Frames(3);
  EXPECT_FALSE(counter->bPlay);
  EXPECT_EQ(text->GetText(), "20.00");
}

TEST_F(UIAnimTest, AGrayOutRemembersTheFirstMaterialsAndRevertsThem) {
  GameObject* o = ImageObject();
  auto* image = o->GetComponent<engine::Image>();
  auto own = std::make_shared<engine::Material>();
  auto gray = std::make_shared<engine::Material>();
  image->SetMaterial(own);
  auto* g = o->AddComponent<avg::Anim_NGray>();
  g->m_ImageMaterial = gray;
  Frames(1);
  g->DoAnim();
  // The second call finds the gray material already on the image. It must not store that one as
  // the material to go back to, or RevertAnim would leave the object gray.
  g->DoAnim();
  EXPECT_EQ(image->GetMaterial(), gray);
  g->RevertAnim();
  // The pointers are compared, so the very same material object has to come back, not an equal
  // copy.
  EXPECT_EQ(image->GetMaterial(), own);
}

TEST_F(UIAnimTest, TheAlphaFadeShowsNowAndFadesWithItsCallback) {
  GameObject* grouped = GameObject::Create("grouped", canvas);
  grouped->MakeRect();
  auto* group = grouped->AddComponent<engine::CanvasGroup>();
  auto* a = grouped->AddComponent<avg::AlpahFade>();
  GameObject* pictured = GameObject::Create("pictured", canvas);
  pictured->MakeRect();
  auto* raw = pictured->AddComponent<engine::RawImage>();
  // A red tint at alpha 0.2 makes later changes visible: ShowNow has to raise the alpha to 1, and
  // green, which is 0 here, reveals whether the tint was replaced.
  raw->SetColor(engine::Color{1, 0, 0, 0.2f});
  auto* b = pictured->AddComponent<avg::AlpahFade>();
  GameObject* bare = GameObject::Create("bare", canvas);
  // This object has neither a canvas group nor a picture, so there is nothing to fade. Its calls
  // have to pass without effect.
  auto* c = bare->AddComponent<avg::AlpahFade>();
  Frames(1);
  a->ShowNow();
  b->ShowNow();
  c->ShowNow();
  // ShowNow leads to opposite values on the two kinds: the canvas group ends at alpha 0, the raw
  // image at alpha 1.
  EXPECT_FLOAT_EQ(group->Alpha(), 0);
  EXPECT_FLOAT_EQ(raw->GetColor().a, 1);
  EXPECT_FLOAT_EQ(raw->GetColor().r, 1);

  int ends = 0;
  b->EndCallback = [&] { ++ends; };
  c->EndCallback = [&] { ++ends; };
  b->SetToStart();
  c->SetToStart();
  EXPECT_FLOAT_EQ(raw->GetColor().a, 0);
  // Red is 1 in the old tint and in white alike, so only green can show the change to white.
  EXPECT_FLOAT_EQ(raw->GetColor().g, 1) << "the tint is replaced by white";
  Frames(20);
  EXPECT_FLOAT_EQ(raw->GetColor().a, 1);
  // Two callbacks add to the same counter, and 20 frames are enough for the picture's fade. A
  // total of 1 is thus the picture's callback alone.
  EXPECT_EQ(ends, 1) << "the bare object never calls back";
}

// A template with a wired event and two bad fields: the bad animations stay
// still, the rest of the form works.
constexpr const char* kTemplate = R"({
  "name": "animated",
  "root": {"name": "Root", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Good", "id": "good", "rect": {}, "components": [
      {"type": "Image"},
      {"type": "Anim_NFade", "fields": {"Duration": 0.5, "EaseType": "OutQuad",
        "OnAnimComplete": [{"target": {"ref": "next"}, "method": "DoAnim"}]}}]},
    {"name": "Next", "id": "next", "rect": {"anchoredPosition": [0, 0]}, "components": [
      {"type": "Anim_NMove", "fields": {"PlayOnStart": false, "Duration": 0.25, "EndPos": [40, 0, 0]}}]},
    {"name": "BadEase", "rect": {}, "components": [
      {"type": "Image"},
      {"type": "Anim_NFade", "fields": {"EaseType": "Wobbly", "StartValue": 0.3}}]},
    {"name": "BadTarget", "rect": {}, "components": [
      {"type": "Image"},
      {"type": "Anim_NFade", "fields": {"TargetTransform": {"ref": "nowhere"}, "StartValue": 0.3}}]}
  ]}
})";

TEST_F(UIAnimTest, AWiredEventRunsTheNextAnimationAndBadFieldsLeaveOnlyTheirAnimationStill) {
  std::vector<std::string> errors;
  // The handler stores a reference to errors, which is why it is removed at the end of the test
  // while the vector still exists. It is installed before loading so that messages from loading
  // and from instantiating are both caught.
  int handler = engine::Log::AddHandler([&](const std::string& line, const std::string&, engine::LogKind kind) {
    if (kind == engine::LogKind::Error) errors.push_back(line);
  });
  auto tpl = engine::Template::Load(kTemplate, {}, "animated");
  ASSERT_TRUE(tpl);
  GameObject* root = tpl->Instantiate();
  ASSERT_NE(root, nullptr);
  Frames(1);
  GameObject* good = root->FindChild("Good");
  GameObject* next = root->FindChild("Next");
  // One frame is 1/15 of the 0.5 s fade, and out-quad turns that into 1 - (14/15)^2, about 0.13.
  // An alpha below 0.2 therefore means the fade has begun from 0, where an image without animation
  // would show 1.
  EXPECT_LT(good->GetComponent<engine::Image>()->Alpha(), 0.2f) << "plays on start";
  for (const char* bad : {"BadEase", "BadTarget"}) {
    SCOPED_TRACE(bad);
    GameObject* o = root->FindChild(bad);
    EXPECT_FALSE(o->GetComponent<avg::Anim_NFade>()->Usable());
    // Both bad animations have a StartValue of 0.3, so an alpha of 1 proves that not even the
    // start value was applied.
    EXPECT_FLOAT_EQ(o->GetComponent<engine::Image>()->Alpha(), 1) << "never touched";
  }
  // With the first frame this makes 17, just over the 0.5 s of the fade. The next animation lasts
  // 0.25 s, about eight frames, and has PlayOnStart off, so only the wired completion can have
  // moved it to 40 by the end of the ten frames below.
  Frames(16);
  EXPECT_FLOAT_EQ(good->GetComponent<engine::Image>()->Alpha(), 1);
  Frames(10);
  EXPECT_NEAR(next->AnchoredPosition3D().x, 40, 1e-3) << "the completion ran the next animation";
  int easeLines = 0, targetLines = 0;
  for (const std::string& line : errors) {
    easeLines += line.find("Wobbly") != std::string::npos;
    targetLines += line.find("nowhere") != std::string::npos;
  }
  // Exactly one line per bad field is expected: none would hide the mistake from whoever edits the
  // template, and a repeat would flood the log.
  EXPECT_EQ(easeLines, 1);
  EXPECT_EQ(targetLines, 1);
  engine::Log::RemoveHandler(handler);
}

}  // namespace

namespace {

// The end texts are in lower case, so a typed character cannot be mistaken for a scrambled capital
// or digit. The first one also carries tags, which have to survive the typing. Mode 5 comes
// without characters of its own, and 17 is not a known mode.
constexpr const char* kTextTemplate = R"({
  "name": "typed",
  "root": {"name": "Root", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Upper", "rect": {}, "components": [{"type": "Text"},
      {"type": "Anim_Text", "fields": {"EndText": "<b>quiet</b> hall", "ScramMode": 2, "Duration": 1}}]},
    {"name": "Digits", "rect": {}, "components": [{"type": "Text"},
      {"type": "Anim_Text", "fields": {"EndText": "seven", "ScramMode": 4, "Duration": 1}}]},
    {"name": "Custom", "rect": {}, "components": [{"type": "Text"},
      {"type": "Anim_Text", "fields": {"EndText": "plain", "ScramMode": 5, "Duration": 1}}]},
    {"name": "Unknown", "rect": {}, "components": [{"type": "Text"},
      {"type": "Anim_Text", "fields": {"EndText": "plain", "ScramMode": 17, "Duration": 1}}]}
  ]}
})";

// The characters after the tags are taken out.
std::string Visible(const std::string& s) {
  std::string out;
  // The brackets themselves are dropped along with what they enclose, so "<b>quiet</b> hall"
  // becomes "quiet hall". A tag that is opened but not closed swallows the rest of the string.
  bool inTag = false;
  for (char ch : s) {
    if (ch == '<') inTag = true;
    else if (ch == '>') inTag = false;
    else if (!inTag) out += ch;
  }
  return out;
}

}  // namespace

TEST_F(UIAnimTest, TypedTextShowsScrambledCharactersOfItsModeUntilTyped) {
  std::vector<std::string> errors;
  int handler = engine::Log::AddHandler([&](const std::string& line, const std::string&, engine::LogKind kind) {
    if (kind == engine::LogKind::Error) errors.push_back(line);
  });
  auto tpl = engine::Template::Load(kTextTemplate, {}, "typed");
  ASSERT_TRUE(tpl);
  GameObject* root = tpl->Instantiate();
  ASSERT_NE(root, nullptr);
  auto text = [&](const char* name) { return std::string(root->FindChild(name)->GetComponent<engine::Text>()->GetText()); };
  Frames(16);  // about half typed
  struct Case {
    const char* name;
    const char* end;
    const char* set;  // empty: no scramble
  };
  const Case cases[] = {
      {"Upper", "quiet hall", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"Digits", "seven", "0123456789"},
      {"Custom", "plain", ""},
      {"Unknown", "plain", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shown = Visible(text(c.name));
    const std::string end = c.end;
    // An empty set stands for plain typing, and testing the first character is enough to tell.
    if (*c.set) {
      // Scrambled characters fill the untyped part, so the visible length equals the final length
      // from the start. The assertion also guards the indexing of shown in the loop below.
      ASSERT_EQ(shown.size(), end.size()) << "every character not typed yet stands as a scrambled one: " << shown;
      std::size_t typed = 0;
      while (typed < end.size() && shown[typed] == end[typed]) ++typed;
      // Sixteen frames are just over half of the one-second run, so the typed part must be neither
      // empty nor complete. From there on each character has to come from the mode's set,
      // including the place where the final text has a space.
      EXPECT_GT(typed, 0u);
      EXPECT_LT(typed, end.size());
      for (std::size_t i = typed; i < shown.size(); ++i)
        EXPECT_NE(std::string(c.set).find(shown[i]), std::string::npos) << shown;
    } else {
      EXPECT_LT(shown.size(), end.size()) << "typed plainly: " << shown;
      // Without scrambling the text is shorter and has to be an exact beginning of the end text.
      EXPECT_EQ(shown, end.substr(0, shown.size()));
    }
  }
  Frames(20);
  // After 36 frames the raw text is compared, without Visible, so the tags must be back in their
  // places.
  EXPECT_EQ(text("Upper"), "<b>quiet</b> hall");
  EXPECT_EQ(text("Digits"), "seven");
  EXPECT_EQ(text("Unknown"), "plain");
  int unknown = 0;
  for (const std::string& line : errors) unknown += line.find("Unknown ScramMode 17") != std::string::npos;
  EXPECT_EQ(unknown, 1);
  // The unknown mode is reported once and then replaced by 0, and the text still typed out to its
  // end above.
  EXPECT_EQ(root->FindChild("Unknown")->GetComponent<avg::Anim_Text>()->ScramMode, 0);
  engine::Log::RemoveHandler(handler);
}
