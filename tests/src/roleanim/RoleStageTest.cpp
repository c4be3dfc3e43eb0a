// Characters in the headless main scene: the character object on its layer
// (sibling order, holes, tint, the animators it registers) and the four
// character tweens with their records, in normal play and in a skip mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "src/stage/characters/RawImageAnim.h"
#include "src/stage/characters/RoleAlphaTween.h"
#include "src/stage/characters/RoleAnim.h"
#include "src/stage/characters/RoleDelAllTween.h"
#include "src/stage/characters/RoleEmoArgs.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/characters/RolePoolSystem.h"
#include "src/stage/characters/RolePosTween.h"
#include "src/stage/tweens/TweenFactory.h"
#include "tests/src/roleanim/RoleFixture.h"
#include "tests/src/tween/TweenFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class RoleStageTest : public tweentest::StageTweenTest {
 protected:
  avg::RoleManager* roles = nullptr;
  avg::RolePoolSystem* pool = nullptr;
  std::unique_ptr<testsupport::LogCapture> log;

  void SetUp() override {
    StageTweenTest::SetUp();
    // A failed ASSERT in the base SetUp leaves just that function, so without this check the lines
    // below would run on a scene that did not start.
    if (HasFatalFailure()) return;
    roles = avg::GameEntry::RoleManager();
    pool = systems->RolePoolSystem();
    ASSERT_NE(roles, nullptr);
    ASSERT_NE(pool, nullptr);
    // Made last, so that messages from starting the scene are not captured; TearDown drops it
    // before the scene goes.
    log = std::make_unique<testsupport::LogCapture>();
  }
  void TearDown() override {
    log.reset();
    StageTweenTest::TearDown();
  }

  avg::RoleEmoArgsPtr Show(const std::string& name, float x, float y, int layer = 3, float alpha = 0,
                           float offsetY = 0) {
    return roleanimtest::PlaceRole(name, x, y, layer, alpha, offsetY);
  }
  engine::GameObject* Obj(const std::string& name) const {
    // GetRoleObj draws an object for a name that has none, as PlaceRole relies on, so the pool is
    // asked first. Otherwise looking for an absent character would make one.
    return pool->isHasRoleObj(name) ? pool->GetRoleObj(name) : nullptr;
  }
  avg::RoleAnim* Anim(const std::string& name) const { return avg::RoleAnim::Of(Obj(name)); }
  std::string Entry(const std::string& name) const { return record->GetRoleCommandInfo(name); }
};

// ---- the character object

TEST_F(RoleStageTest, ObjectsHangUnderTheirLayerAndAnExpressionChangeKeepsItsPlace) {
  Show("garv", 0, 0);
  Show("zub", 100, 0);
  Show("vosh", 200, 0);
  engine::GameObject* layer = canvas->GetLayer(3);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(Obj("garv")->Parent(), layer);
  EXPECT_EQ(roles->GetRoleArgs("garv")->IndexInLayer, 0);
  EXPECT_EQ(roles->GetRoleArgs("vosh")->IndexInLayer, 2);
  EXPECT_EQ(Obj("zub")->AnchorMin().x, 0);
  EXPECT_EQ(Obj("zub")->AnchorMax().y, 0);

  // An expression change on the same layer: zub stays second, and says so.
  EXPECT_EQ(Anim("zub")->CreateUIImg(3, true, 0), 1);
  EXPECT_EQ(Obj("zub")->SiblingIndex(), 1);
  EXPECT_EQ(Anim("zub")->IndexInLayer(), 1);
  // To another layer: the last child there.
  engine::GameObject* other = canvas->GetLayer(5);
  ASSERT_NE(other, nullptr);
  // Counted before garv arrives, so the old child count is its index as the last child.
  const int there = static_cast<int>(other->ChildCount());
  EXPECT_EQ(Anim("garv")->CreateUIImg(5, true, 0), there);
  EXPECT_EQ(Obj("garv")->Parent(), other);
  // A replayed record's index puts it there, whatever was shown before.
  EXPECT_EQ(Anim("vosh")->CreateUIImg(3, false, 0), 0);
  EXPECT_EQ(Obj("vosh")->SiblingIndex(), 0);
  EXPECT_EQ(Obj("zub")->SiblingIndex(), 1);
  // A layer value without a node leaves it where it is.
  log->lines.clear();
  EXPECT_EQ(Anim("vosh")->CreateUIImg(12345, false, -1), 0);
  EXPECT_EQ(Obj("vosh")->Parent(), layer);
  EXPECT_GE(log->Count("layer 12345"), 1);
}

TEST_F(RoleStageTest, HolesTintAndTheAnimatorsARoleRegisters) {
  Show("garv", 0, 0);
  avg::RoleAnim* anim = Anim("garv");
  // Edge 2 takes 4 off the width, 40 to 36, but 2 off the height, 20 to 18. As with the strips,
  // half the edge moves the eye down, 50 to 49, and the mouth up, 50 to 51.
  anim->InitEyeHoleState(10, 50, 40, 20, 2);
  anim->InitMouthHoleState(10, 50, 40, 20, 2);
  EXPECT_FLOAT_EQ(anim->EyeHoleRc()->RectSize().x, 36);
  EXPECT_FLOAT_EQ(anim->EyeHoleRc()->RectSize().y, 18);
  EXPECT_FLOAT_EQ(anim->EyeHoleRc()->AnchoredPosition().y, 49);
  EXPECT_FLOAT_EQ(anim->MouthHoleRc()->AnchoredPosition().y, 51);
  // Without a width both sizes go to 0; just taking the edge off would give a width of -4 and
  // leave a height of 18.
  anim->InitMouthHoleState(10, 50, 0, 20, 2);
  EXPECT_FLOAT_EQ(anim->MouthHoleRc()->RectSize().x, 0);
  EXPECT_FLOAT_EQ(anim->MouthHoleRc()->RectSize().y, 0);
  anim->InitBodyParentState(320, 640);
  EXPECT_FLOAT_EQ(anim->BodyParent()->RectSize().y, 640);

  // The separate opacity wins over the 0.9 in the colour. Without it, as in the next call, the
  // colour's own alpha of 0 is ignored and 0.75 stays, so a change of tint does not hide a
  // character.
  anim->ChangeRoleColor({0.5f, 0.25f, 1, 0.9f}, 0.75f);
  EXPECT_EQ(anim->EyeImg()->GetColor(), (engine::Color{0.5f, 0.25f, 1, 0.75f}));
  anim->ChangeRoleColor({1, 0, 0, 0});
  EXPECT_EQ(anim->MouthImg()->GetColor(), (engine::Color{1, 0, 0, 0.75f}));
  EXPECT_EQ(anim->GetRoleColor(), (engine::Color{1, 0, 0, 0.75f}));
  // The body turns white with the new opacity; the red of the last tint does not stay on it.
  anim->ChangeBodyAlpha(0.25f);
  EXPECT_EQ(anim->BodyImg()->GetColor(), (engine::Color{1, 1, 1, 0.25f}));

  // Animators are registered under the voice name garvV, not the role name garv, followed by the
  // part. The eye and the mouth are found this way; the body gets no entry.
  EXPECT_EQ(roles->GetAnim("garvV_eye"), anim->EyeAnim());
  EXPECT_EQ(roles->GetAnim("garvV_mouth"), anim->MouthAnim());
  EXPECT_EQ(anim->EyeAnim()->CurIdx(), 2);
  EXPECT_TRUE(anim->MouthAnim()->MouthMode());
  EXPECT_FALSE(roles->HasAnim("garvV_body"));
  // The body shows its whole picture less a pixel each side.
  EXPECT_FLOAT_EQ(anim->BodyImg()->OwnerPtr()->RectSize().x, 318);
  log->lines.clear();
  anim->InitAnimState("tail", nullptr, "");
  EXPECT_GE(log->Count("tail"), 1);
}

// ---- the character tweens

struct TweenCase {
  const char* what;
  std::string text;
  float atX, atY;   // where the character stands before
  float startAlpha;
  bool removed;
  float endX, endY;  // the object's local position after (offsets included)
  float endAlpha;
  float recX, recY, recAlpha;
};

TEST_F(RoleStageTest, EachTweenEndsInTheSameStateAndRecordInNormalPlayAndWhenSkipping) {
  // The object stands at the record's place plus the state offset of 4, so a move to X -200 ends
  // at -196. In the camera case 96 * 4 / 3 = 128 moves it left, to -128 in the record and -124 on
  // stage, and 272 * 720 / 544 = 360 moves it up. The removal's end values are not looked at.
  const std::vector<TweenCase> cases = {
      {"a show's slide-in and fade-in", "RoleName:garv Alpha:1 Time:0.5 FuncName:0|1 X:0 Y:0 Imme:True Name:ROLE", 100,
       0, 0, false, 4, 0, 1, 0, 0, 1},
      {"a move", "RoleName:garv Time:0.4 FuncName:0 Name:ROLE X:-200 Y:30", 0, 0, 1, false, -196, 30, 1, -200, 30, 1},
      {"a show with camera shifts", "RoleName:garv Alpha:1 Time:0.3 FuncName:0|1 X:0 Y:0 CamArgsPosX:96 CamArgsPosY:272 "
       "CamArgsSize:80 Imme:True Name:ROLE", 0, 0, 0, false, -124, 360, 1, -128, 360, 1},
      {"a fade to half", "RoleName:garv Alpha:0.5 Time:1 FuncName:1 Name:ROLE", 0, 0, 1, false, 4, 0, 0.5f, 0, 0, 0.5f},
      {"a removal", "RoleName:garv OffX:100 Time:0.5 FuncName:2", 0, 0, 1, true, 0, 0, 0, 0, 0, 0},
  };
  for (const TweenCase& c : cases) {
    std::vector<std::string> entries;
    for (avg::ENUM_SPEEDMODE mode : {avg::ENUM_SPEEDMODE::Normal, avg::ENUM_SPEEDMODE::SpeedForce}) {
      SCOPED_TRACE(std::string(c.what) + (mode == avg::ENUM_SPEEDMODE::Normal ? " in Normal" : " in SpeedForce"));
      SetMode(avg::ENUM_SPEEDMODE::Normal);
      Show("garv", c.atX, c.atY, 3, c.startAlpha);
      // The alpha of 1 here is not used, so the case's startAlpha stays; the grey is there to show
      // that a fade leaves the tint alone.
      Anim("garv")->ChangeRoleColor({0.5f, 0.5f, 0.5f, 1});
      SetMode(mode);
      // Set to 0 after the set-up, so that Counted below is this tween's own.
      batches->ResetFuncNum();
      std::unique_ptr<avg::TweenAction> action = Start(c.text);
      if (mode == avg::ENUM_SPEEDMODE::Normal) {
        EXPECT_EQ(action->GetState(), avg::ActionState::Running);
        ASSERT_TRUE(RunToEnd(*action));
      } else {
        EXPECT_EQ(action->GetState(), avg::ActionState::Complete) << "a skip mode ends it inside Do";
      }
      EXPECT_EQ(Counted(), 1) << "one end for its batch";
      if (c.removed) {
        EXPECT_EQ(roles->GetRoleArgs("garv"), nullptr);
        EXPECT_EQ(Entry("garv"), "");
        EXPECT_FALSE(pool->isHasRoleObj("garv"));
        EXPECT_EQ(roles->CharaLoaderCount("garv"), 0u);
        continue;
      }
      avg::RoleEmoArgsPtr rec = roles->GetRoleArgs("garv");
      ASSERT_NE(rec, nullptr);
      const engine::Vec3 at = Obj("garv")->LocalPosition();
      EXPECT_NEAR(at.x, c.endX, 1e-3);
      EXPECT_NEAR(at.y, c.endY, 1e-3);
      avg::RoleAnim* anim = Anim("garv");
      for (engine::RawImage* img : {anim->BodyImg(), anim->EyeImg(), anim->MouthImg()}) {
        EXPECT_NEAR(img->Alpha(), c.endAlpha, 1e-4);
        EXPECT_FLOAT_EQ(img->GetColor().r, 0.5f) << "a fade keeps the pictures' own colour";
      }
      EXPECT_NEAR(rec->PosX, c.recX, 1e-3);
      EXPECT_NEAR(rec->PosY, c.recY, 1e-3);
      EXPECT_NEAR(rec->Alpha, c.recAlpha, 1e-4);
      EXPECT_EQ(Entry("garv"), rec->ToString()) << "the stage-state entry is the record";
      entries.push_back(Entry("garv"));
      // Off the stage for the next round.
      SetMode(avg::ENUM_SPEEDMODE::SpeedForce);
      // In a skip mode the removal ends inside Start, so the next round begins without an object
      // for garv.
      std::unique_ptr<avg::TweenAction> gone = Start("RoleName:garv Time:0 FuncName:2");
      EXPECT_FALSE(pool->isHasRoleObj("garv"));
    }
    // A removal adds no entries, so the comparison is left out for it.
    if (entries.size() == 2) {
      EXPECT_EQ(entries[0], entries[1]) << c.what << ": the same record in both modes";
    }
  }
}

TEST_F(RoleStageTest, AMoveOrFadeRecordsWhereItGoesWhenItStarts) {
  Show("garv", 100, 0, 3, 0);
  std::unique_ptr<avg::TweenAction> action = Start("RoleName:garv Alpha:1 Time:1 FuncName:0|1 X:0 Y:0 Name:ROLE");
  // The object started at 104, the record's 100 plus the offset of 4, and is moving to 4. The
  // record and its entry hold the goal already.
  Advance(*action, 0.3f);
  ASSERT_EQ(action->GetState(), avg::ActionState::Running);
  EXPECT_GT(Obj("garv")->LocalPosition().x, 4.5f) << "still on its way";
  // A save taken now rebuilds the character where it is going, visible.
  avg::RoleEmoArgs saved;
  ASSERT_TRUE(saved.StrToParam(Entry("garv")));
  EXPECT_FLOAT_EQ(saved.PosX, 0);
  EXPECT_FLOAT_EQ(saved.Alpha, 1);
  ASSERT_TRUE(RunToEnd(*action));
}

TEST_F(RoleStageTest, CameraShiftsOfAMove) {
  struct Case {
    const char* size;
    const char* posx;
    const char* posy;
    float y, offsetY;
    float shiftX, shiftY;
  };
  // An x value v shifts by -v * 4 / 3, so 96 gives -128. A y value shifts by v * 720 / 544, so 100
  // gives 132.35, and is then cut to a limit. With no size given the goal y stops at 658, so 600
  // leaves room for 58. At size 50 the limit is 149 without an offset and 109 with an offset of
  // 20, so the offset counts twice there. Words in place of numbers give no shift.
  const std::vector<Case> cases = {
      {"", "96", "", 0, 0, -128, 0},
      {"", "120", "272", 0, 0, -160, 360},
      {"", "", "100", 600, 0, 0, 58},  // 132.35 cut to the limit: the goal y is 658
      {"50", "", "100", 0, 0, 0, 132.352941f},
      {"50", "", "272", 0, 0, 0, 149},  // the limit at size 50 is 149 - offsetY
      {"50", "", "272", 0, 20, 0, 109},
      {"DEF_SIZE", "POS_X", "POS_Y", 0, 0, 0, 0},
      {"big", "left", "up", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.size) + "/" + c.posx + "/" + c.posy);
    const float s = avg::RolePosTween::SizeFactor(c.size);
    EXPECT_NEAR(avg::RolePosTween::ShiftX(c.posx), c.shiftX, 1e-3);
    EXPECT_NEAR(avg::RolePosTween::ShiftY(c.posy, s, c.y, c.offsetY), c.shiftY, 1e-3);
  }
}

TEST_F(RoleStageTest, TweensForANameWithoutACharacterEndAtOnceAndDrawNoObject) {
  // The count would go up if a tween asked the pool for an object without first checking that the
  // character exists.
  const int before = pool->GetRoleCount();
  for (const std::string text : {"RoleName:nobody OffX:100 Time:0.5 FuncName:2",
                                 "RoleName:nobody Time:0.5 FuncName:0 Name:ROLE X:5 Y:5",
                                 "RoleName:nobody Alpha:1 Time:0.5 FuncName:1 Name:ROLE"}) {
    SCOPED_TRACE(text);
    batches->ResetFuncNum();
    std::unique_ptr<avg::TweenAction> action = Start(text);
    EXPECT_EQ(action->GetState(), avg::ActionState::Complete);
    // The end is still reported, since a batch with this tween in it would otherwise go on waiting
    // for it.
    EXPECT_EQ(Counted(), 1);
    EXPECT_EQ(pool->GetRoleCount(), before);
    EXPECT_EQ(Entry("nobody"), "");
  }
}

TEST_F(RoleStageTest, RemoveAllTakesEveryCharacterOffAndReportsOnceAtTheEnd) {
  for (avg::ENUM_SPEEDMODE mode : {avg::ENUM_SPEEDMODE::Normal, avg::ENUM_SPEEDMODE::SpeedForce}) {
    SCOPED_TRACE(mode == avg::ENUM_SPEEDMODE::Normal ? "Normal" : "SpeedForce");
    SetMode(avg::ENUM_SPEEDMODE::Normal);
    Show("garv", -200, 0, 3, 1);
    Show("zub", 200, 0, 3, 1);
    SetMode(mode);
    batches->ResetFuncNum();
    std::unique_ptr<avg::TweenAction> action = Start("Time:0.5 FuncName:3");
    if (mode == avg::ENUM_SPEEDMODE::Normal) {
      EXPECT_EQ(action->GetState(), avg::ActionState::Running);
      // Nothing is counted while the characters leave, and one end at the finish, not one for each
      // of the two; removals that reported by themselves would make the batch's count too high.
      EXPECT_EQ(Counted(), 0);
      ASSERT_TRUE(RunToEnd(*action));
    } else {
      EXPECT_EQ(action->GetState(), avg::ActionState::Complete);
    }
    EXPECT_EQ(Counted(), 1);
    EXPECT_TRUE(roles->RoleArgs().empty());
    EXPECT_EQ(pool->GetRoleCount(), 0);
    EXPECT_EQ(Entry("garv"), "");
    EXPECT_EQ(Entry("zub"), "");
    EXPECT_NE(roles->GetAnim("garvV_mouth"), nullptr) << "the animators stay registered";
    // The tween keeps one text for each character it takes off, two here, and the first alone
    // carries Imme:True.
    auto* all = dynamic_cast<const avg::RoleDelAllTween*>(action->TweenFuncList().front().get());
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->Texts().size(), 2u);
    EXPECT_NE(all->Texts()[0].find("Imme:True"), std::string::npos);
    EXPECT_EQ(all->Texts()[1].find("Imme:True"), std::string::npos);
  }
  // With nothing on stage it ends at once.
  SetMode(avg::ENUM_SPEEDMODE::Normal);
  batches->ResetFuncNum();
  std::unique_ptr<avg::TweenAction> none = Start("Time:0.5 FuncName:3");
  EXPECT_EQ(none->GetState(), avg::ActionState::Complete);
  EXPECT_EQ(Counted(), 1);
}

TEST_F(RoleStageTest, TheFactoryMakesTheCharacterTweens) {
  EXPECT_NE(dynamic_cast<avg::RolePosTween*>(avg::TweenFactory::GetTween("0").get()), nullptr);
  EXPECT_NE(dynamic_cast<avg::RoleAlphaTween*>(avg::TweenFactory::GetTween("1").get()), nullptr);
  // Id 2 is checked just for being made, while the other three are checked for their class as
  // well.
  EXPECT_NE(avg::TweenFactory::GetTween("2"), nullptr);
  EXPECT_NE(dynamic_cast<avg::RoleDelAllTween*>(avg::TweenFactory::GetTween("3").get()), nullptr);
}

}  // namespace
