// The frame-strip animator in a bare runtime: blinking with random rests,
// the mouth run that lip-sync starts, still strips, the texture window it
// moves and the argument texts it reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Random.h"
#include "engine/render/Texture.h"
#include "src/stage/characters/RawImageAnim.h"
#include "tests/support/TestSupport.h"

namespace {

// The eye and mouth texts a character record writes for its strips.
const std::string kEyeText =
    "startX:0 startY:0 fw:100 fh:100 x:0 y:0 frames:3 back:True edge:0 marginx:0 frame:-1 min:1 max:5";
const std::string kMouthText = "startX:0 startY:0 fw:100 fh:100 x:0 y:0 frames:3 back:True edge:0 marginx:0 mouth:true ";

class RawImageAnimTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  testsupport::LogCapture log;

  // An animator on a new object named `name` over a texture of w x h pixels.
  avg::RawImageAnim* Make(const std::string& name, const std::string& args, int w = 300, int h = 100) {
    // The object gets its rectangle and picture before the animator, whose Init sizes the one and
    // sets the texture window of the other. The name matters too: parts called eye and mouth are
    // placed by their own rules. The default sheet holds three frames of 100, four of 75 or ten of
    // 30 in one row.
    engine::GameObject* obj = engine::GameObject::Create(name);
    obj->MakeRect();
    obj->AddComponent<engine::RawImage>();
    avg::RawImageAnim* anim = obj->AddComponent<avg::RawImageAnim>();
    anim->Init(std::make_shared<engine::Texture>(w, h), args);
    return anim;
  }

  // Steps `anim` by dt until `seconds` have passed; each frame change as
  // (time, new index).
  struct Change {
    float time;
    int index;
  };
  static std::vector<Change> Run(avg::RawImageAnim* anim, float seconds, float dt) {
    std::vector<Change> changes;
    int last = anim->CurIdx();
    // Adding a half before the cast rounds to the nearest step count, since a quotient just under
    // a whole number would otherwise lose a step. 40 s at 1/240 s is 9600 steps.
    const int steps = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 1; i <= steps; ++i) {
      anim->Step(dt);
      if (anim->CurIdx() != last) {
        last = anim->CurIdx();
        changes.push_back({static_cast<float>(i) * dt, last});
      }
    }
    return changes;
  }
};

TEST_F(RawImageAnimTest, EyeShowsItsFramesAtATwelfthAndRestsOneToFiveSecondsForAFixedSeed) {
  const float dt = 1.0f / 240;
  for (std::uint64_t seed : {1ULL, 7ULL, 42ULL, 20261228ULL}) {
    SCOPED_TRACE(seed);
    avg::RawImageAnim* anim = Make("eye", kEyeText);
    anim->SetSeed(seed);
    EXPECT_EQ(anim->CurIdx(), 2) << "a backwards eye strip opens on its first frame";
    // A second generator with the same seed repeats the animator's draws. This holds as long as
    // the animator makes exactly one Range(1, 5) draw for each rest and no other; a further draw
    // would shift the later rests.
    engine::Random expected(seed);
    const std::vector<Change> changes = Run(anim, 40, dt);
    // The longest cycle is a 5 s rest plus three frame times of 1/12 s, 5.25 s in all, so 40 s
    // hold at least seven cycles of three changes. Nine is a low bar that keeps the loop below
    // from checking next to nothing.
    ASSERT_GE(changes.size(), 9u);
    // 2 -> 1 -> 0, rest, 2 -> 1 -> 0, rest, ...
    float from = 0;
    for (std::size_t i = 0; i < changes.size(); ++i) {
      const int want[] = {1, 0, 2};
      EXPECT_EQ(changes[i].index, want[i % 3]) << "change " << i;
      const float gap = changes[i].time - from;
      if (i % 3 == 2) {
        // After the end frame the eye rests, then waits one frame time.
        const float rest = expected.Range(1.0f, 5.0f);
        EXPECT_GE(rest, 1.0f);
        EXPECT_LE(rest, 5.0f);
        EXPECT_NEAR(gap, rest + 1.0f / 12, 3 * dt) << "rest before change " << i;
      } else {
        EXPECT_NEAR(gap, 1.0f / 12, 2 * dt) << "frame time before change " << i;
      }
      from = changes[i].time;
    }
    engine::GameObject::DestroyImmediate(&anim->Owner());
  }
}

TEST_F(RawImageAnimTest, TheSameSeedRestsTheSameAndAnotherSeedDiffers) {
  auto rests = [&](std::uint64_t seed) {
    avg::RawImageAnim* anim = Make("eye", kEyeText);
    anim->SetSeed(seed);
    std::vector<float> out;
    // A new rest shows as NextAnimRest going up from one step to the next. The limit of 2000 steps
    // is about 67 s, far more than four rests of at most 5 s need, so the loop stops even if no
    // rest comes.
    for (int i = 0; i < 2000 && out.size() < 4; ++i) {
      const float before = anim->NextAnimRest();
      anim->Step(1.0f / 30);
      if (anim->NextAnimRest() > before && anim->NextAnimRest() > 0) out.push_back(anim->NextAnimRest());
    }
    return out;
  };
  EXPECT_EQ(rests(5), rests(5));
  EXPECT_NE(rests(5), rests(6));
}

TEST_F(RawImageAnimTest, MouthRunsOnceAndHoldsItsEndFrame) {
  struct Case {
    const char* what;
    std::string args;
    int atInit;
    std::vector<int> run;  // frames shown after activeMouth, the last held
  };
  const std::vector<Case> cases = {
      {"backwards (the character strips)", kMouthText, 0, {2, 1, 0}},
      {"forwards", "fw:100 fh:100 frames:3 back:false mouth:true", 2, {0, 1, 2}},
      {"four frames backwards", "fw:75 fh:100 frames:4 back:true mouth:true", 0, {3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    avg::RawImageAnim* anim = Make("mouth", c.args);
    EXPECT_EQ(anim->CurIdx(), c.atInit) << "a mouth opens on its end frame";
    // Nothing moves until lip-sync asks.
    for (int i = 0; i < 90; ++i) anim->Step(1.0f / 30);
    EXPECT_EQ(anim->CurIdx(), c.atInit);
    // The first argument is the delay before the first change and the second the frame rate. The
    // strip jumps to its first frame inside the call, before any step.
    anim->activeMouth(0.1f, 8);
    EXPECT_EQ(anim->Fps(), 8);
    EXPECT_EQ(anim->CurIdx(), c.run.front());
    const float dt = 1.0f / 480;
    std::vector<int> shown = {anim->CurIdx()};
    std::vector<float> at = {0};
    // Three seconds is far longer than a run. Four frames need 0.1 s and then two gaps of 1/8 s,
    // 0.35 s in all, so the remaining time shows that the end frame holds and the run does not
    // loop.
    for (int i = 1; i <= 480 * 3; ++i) {
      anim->Step(dt);
      if (anim->CurIdx() != shown.back()) {
        shown.push_back(anim->CurIdx());
        at.push_back(static_cast<float>(i) * dt);
      }
    }
    EXPECT_EQ(shown, c.run);
    ASSERT_EQ(at.size(), c.run.size());
    if (at.size() >= 2) {
      EXPECT_NEAR(at[1], 0.1f, 2 * dt) << "the first change after the delay";
    }
    for (std::size_t i = 2; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 1.0f / 8, 2 * dt);
    EXPECT_TRUE(anim->isFrameEnd());
  }
}

TEST_F(RawImageAnimTest, MouthRestartedMidRunStartsAgainFromItsFirstFrameAfterTheNewDelay) {
  avg::RawImageAnim* anim = Make("mouth", kMouthText);
  anim->activeMouth(0.1f, 8);
  for (int i = 0; i < 4; ++i) anim->Step(1.0f / 30);  // 0.133 s: on frame 1
  ASSERT_EQ(anim->CurIdx(), 1);
  // The first run would reach frame 0 at 0.225 s; this call drops it. From here the steps add up
  // to 0.19 s, under the delay of 0.2, then 0.21 s, past it, and a further 0.11 s is past one
  // frame time at 10 frames per second.
  anim->activeMouth(0.2f, 10);
  EXPECT_EQ(anim->CurIdx(), 2);
  EXPECT_FLOAT_EQ(anim->FrameDelta(), 0.1f);
  anim->Step(0.19f);
  EXPECT_EQ(anim->CurIdx(), 2) << "the new delay holds the first frame";
  anim->Step(0.02f);
  EXPECT_EQ(anim->CurIdx(), 1);
  anim->Step(0.11f);
  EXPECT_EQ(anim->CurIdx(), 0);
  for (int i = 0; i < 60; ++i) anim->Step(1.0f / 30);
  EXPECT_EQ(anim->CurIdx(), 0);
}

TEST_F(RawImageAnimTest, InitAgainMidBlinkOpensTheStripAgain) {
  avg::RawImageAnim* anim = Make("eye", kEyeText);
  // 0.09 s is just over one frame time of 1/12 s, about 0.083, so exactly one change has happened.
  // Init then has to go back to frame 2 and set the rest back to -1.
  anim->Step(0.09f);
  ASSERT_EQ(anim->CurIdx(), 1);
  anim->Init(nullptr, kEyeText);
  EXPECT_EQ(anim->CurIdx(), 2);
  EXPECT_FLOAT_EQ(anim->NextAnimRest(), -1);
  EXPECT_NE(anim->Img()->GetTexture(), nullptr) << "no texture keeps the picture's own";
}

TEST_F(RawImageAnimTest, LoopCornerCases) {
  // One frame: never changes its window, whatever the rate.
  avg::RawImageAnim* still = Make("body", "fps:60");
  const engine::Rect before = still->CurRc();
  // Each step is three frame times at 60 frames per second, so a change is due every time, and a
  // strip of one frame must still stay at 0.
  for (int i = 0; i < 100; ++i) still->Step(0.05f);
  EXPECT_EQ(still->CurIdx(), 0);
  EXPECT_EQ(still->CurRc().x, before.x);
  EXPECT_EQ(still->CurRc().y, before.y);

  // Forwards, four frames, min -1: 1, 2, 3 and paused for good on 3.
  avg::RawImageAnim* once = Make("pic", "fw:75 fh:100 frames:4 back:false min:-1");
  EXPECT_EQ(once->CurIdx(), 0);
  // Changes are due at 1/12, 2/12 and 3/12 s; the rest of the 5 s shows that a min of -1 ends the
  // strip instead of starting a rest.
  const std::vector<Change> changes = Run(once, 5, 1.0f / 60);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].index, 1);
  EXPECT_EQ(changes[1].index, 2);
  EXPECT_EQ(changes[2].index, 3);
  EXPECT_TRUE(once->Paused());

  // min 2 max 1: every rest is exactly 2 seconds.
  avg::RawImageAnim* fixed = Make("eye", "fw:100 fh:100 frames:3 back:True frame:-1 min:2 max:1");
  // A max below min is raised to min, so the draw has a range of 2 to 2.
  EXPECT_FLOAT_EQ(fixed->RandMax(), 2);
  for (int i = 0; i < 3000; ++i) {
    const float before = fixed->NextAnimRest();
    fixed->Step(1.0f / 30);
    if (fixed->NextAnimRest() > before) {
      EXPECT_FLOAT_EQ(fixed->NextAnimRest(), 2);
    }
  }

  // A frame time longer than a frame: one change per step, no catching up.
  avg::RawImageAnim* slow = Make("pic", "fw:30 fh:100 frames:10 min:-1");
  // Five steps of 0.1 s are 0.5 s, which is six frame times of 1/12 s, yet the index ends at 5
  // because a step moves on by one frame at the most.
  for (int i = 1; i <= 5; ++i) {
    slow->Step(0.1f);
    EXPECT_EQ(slow->CurIdx(), i);
  }
}

TEST_F(RawImageAnimTest, TheEngineStepsItEveryFrame) {
  avg::RawImageAnim* anim = Make("eye", kEyeText);
  rt->RunFrames(4);  // 4/30 s: one change at 1/12
  EXPECT_EQ(anim->CurIdx(), 1);
  // Even if time left over at a change is dropped, the second change comes by 6/30 s, so seven
  // frames in all are enough to reach the end frame.
  rt->RunFrames(3);
  EXPECT_EQ(anim->CurIdx(), 0);
  EXPECT_GE(anim->NextAnimRest(), 1.0f);
}

TEST_F(RawImageAnimTest, TextureWindowAndPlacementFollowThePartName) {
  // A 400 x 200 sheet, frames 60 x 40 from (20, 30) with a gap of 10.
  struct Case {
    const char* name;
    std::string args;
    engine::Rect frame0, frame2;
    float y;  // anchored y
    float w, h;
  };
  const float W = 400, H = 200;
  const std::string strip = "startX:20 startY:30 fw:60 fh:40 x:5 y:8 frames:3 marginx:10 edge:2";
  // Frame 2 of an eye or mouth starts at pixel 20 + 2 * 60 + 2 * 10 + 2 = 162; a pic leaves the
  // gaps out and starts at 142. The edge comes off both sides of the width, 60 - 4 = 56, but off
  // the height once for an eye or mouth, giving 38, and twice for a pic, giving 36.
  const float u0 = 20 / W, fwf = 60 / W, fhf = 40 / H, ew = 2 / W, eh = 2 / H, mx = 10 / W;
  // startY counts from the top of the sheet and the window from its bottom, so the row is turned
  // over: (200 - 70) / 200 = 0.65 for a mouth. An eye's window sits 2 pixels lower, 128 / 200 =
  // 0.64.
  const float vMouth = (H - (40 + 30)) / H, vEye = (H - (40 + 30) - 2) / H;
  const std::vector<Case> cases = {
      {"mouth", strip, {u0 + ew, vMouth + eh, fwf - 2 * ew, fhf - eh},
       {u0 + 2 * fwf + 2 * mx + ew, vMouth + eh, fwf - 2 * ew, fhf - eh}, 9, 56, 38},
      {"eye", strip, {u0 + ew, vEye + eh, fwf - 2 * ew, fhf - eh},
       {u0 + 2 * fwf + 2 * mx + ew, vEye + eh, fwf - 2 * ew, fhf - eh}, 7, 56, 38},
      {"pic", strip, {u0 + ew, vMouth + eh, fwf - 2 * ew, fhf - 2 * eh},
       {u0 + 2 * fwf + ew, vMouth + eh, fwf - 2 * ew, fhf - 2 * eh}, 8, 56, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    avg::RawImageAnim* anim = Make(c.name, c.args + " frame:2", 400, 200);
    const engine::Rect r2 = anim->Img()->UvRect();
    EXPECT_NEAR(r2.x, c.frame2.x, 1e-6);
    EXPECT_NEAR(r2.y, c.frame2.y, 1e-6);
    EXPECT_NEAR(r2.width, c.frame2.width, 1e-6);
    EXPECT_NEAR(r2.height, c.frame2.height, 1e-6);
    // Just the frame is given: a null texture keeps the sheet, and the keys from Make stay in
    // force.
    anim->Init(nullptr, "frame:0");
    const engine::Rect r0 = anim->Img()->UvRect();
    EXPECT_NEAR(r0.x, c.frame0.x, 1e-6);
    EXPECT_NEAR(r0.y, c.frame0.y, 1e-6);
    EXPECT_NEAR(r0.height, c.frame0.height, 1e-6);
    EXPECT_FLOAT_EQ(anim->Owner().AnchoredPosition().x, 5);
    EXPECT_FLOAT_EQ(anim->Owner().AnchoredPosition().y, c.y) << "edge 2 lifts a mouth by 1 and lowers an eye by 1";
    EXPECT_NEAR(anim->Owner().RectSize().x, c.w, 1e-3);
    EXPECT_NEAR(anim->Owner().RectSize().y, c.h, 1e-3);
    EXPECT_TRUE(anim->Paused()) << "a frame of 0 or more holds it";
  }
  // Edge 3: an eye sits 1 lower and a mouth 1 higher (3 / 2 is 1).
  EXPECT_FLOAT_EQ(Make("eye", "y:10 edge:3")->Owner().AnchoredPosition().y, 9);
  EXPECT_FLOAT_EQ(Make("mouth", "y:10 edge:3")->Owner().AnchoredPosition().y, 11);
  // With no text a body shows its whole picture less a pixel each side.
  avg::RawImageAnim* body = Make("body", "", 320, 640);
  EXPECT_FLOAT_EQ(body->Owner().RectSize().x, 318);
  EXPECT_FLOAT_EQ(body->Owner().RectSize().y, 638);
  EXPECT_NEAR(body->CurRc().x, 1.0f / 320, 1e-7);
  EXPECT_NEAR(body->CurRc().y, 1.0f / 640, 1e-7);
  // Face mode lifts the picture by half the height outside one frame.
  EXPECT_FLOAT_EQ(Make("pic", "fh:50 face:true", 100, 200)->Owner().AnchoredPosition().y, 75);
}

TEST_F(RawImageAnimTest, ArgumentsMergeAndKeepEveryKeyUntilGivenAgain) {
  avg::RawImageAnim* anim = Make("eye", "fw:100 fh:100 frames:3 back:True frame:-1 min:2 max:3");
  anim->Init(nullptr, "frames:3");
  EXPECT_FLOAT_EQ(anim->RandMin(), 2);
  EXPECT_FLOAT_EQ(anim->RandMax(), 3);
  EXPECT_TRUE(anim->BackPlay());
  // Execute acts on a running animator: stop and play switch Paused, while hide and show switch
  // the owner object's active flag.
  anim->Execute("state:stop");
  EXPECT_TRUE(anim->Paused());
  anim->Execute("state:play");
  EXPECT_FALSE(anim->Paused());
  anim->Execute("state:hide");
  EXPECT_FALSE(anim->Owner().ActiveSelf());
  anim->Execute("state:show");
  EXPECT_TRUE(anim->Owner().ActiveSelf());
  anim->Execute("next:true imgName:blink");
  EXPECT_EQ(anim->ImgName(), "blink");
  // A key that turns from a number into a word leaves the number behind.
  anim->Execute("edge:wide");
  EXPECT_EQ(anim->NumberArgs().count("edge"), 0u);
}

TEST_F(RawImageAnimTest, BadArgumentTextsAreLoggedAndSkipped) {
  struct Case {
    const char* what;
    std::string args;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"a token without a colon", "bogus frames:3", "脚本参数错误: bogus"},
      {"a blank inside a number", "fps:1 2 frames:3", "fps:1 2"},
      {"a token with two colons", "frames:3 a:b:c", "脚本参数错误: a:b:c"},
      {"a word for a number", "frames:3 fps:fast", "fps:fast"},
      {"a rate of zero", "frames:3 fps:0", "fps 0"},
      {"no frames", "frames:0", "frames 0"},
      {"a word for a boolean", "frames:3 back:maybe", "back:maybe"},
      {"a row without a frame height", "frames:3 startY:10", "startY without fh"},
      {"a word for the edge", "frames:3 edge:thin", "edge:thin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.lines.clear();
    avg::RawImageAnim* anim = Make("eye", c.args);
    EXPECT_GE(log.Count(c.logged), 1);
    EXPECT_EQ(anim->Fps(), 12) << "the rate keeps its default";
    // A good frames:3 has to be read in spite of the bad token beside it, whichever comes first;
    // frames:0 is refused and leaves the default of 1.
    EXPECT_EQ(anim->Frames(), c.args == "frames:0" ? 1 : 3);
    EXPECT_EQ(anim->Edge(), 1) << "the edge keeps its default";
    EXPECT_FALSE(anim->BackPlay());
    for (int i = 0; i < 30; ++i) anim->Step(1.0f / 30);  // runs on without trouble
  }
  log.lines.clear();
  avg::RawImageAnim* anim = Make("mouth", kMouthText);
  // A rate of 0 has no frame time, since that is 1 / rate, so the call is logged and the rate
  // stays at 12.
  anim->activeMouth(0.1f, 0);
  EXPECT_GE(log.Count("activeMouth"), 1);
  EXPECT_EQ(anim->Fps(), 12);
}

}  // namespace
