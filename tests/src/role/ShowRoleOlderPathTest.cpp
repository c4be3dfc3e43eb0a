// The character entrance command as the older story driver uses it: built
// from a script table, moved by offsets, its strips set again, recovered in
// one step; and camera arguments that repeat a shift.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/lua/LuaState.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/characters/RawImageAnim.h"
#include "src/stage/characters/ShowRoleExtAction.h"
#include "tests/src/role/RoleFixture.h"

namespace roletest {
namespace {

// Both strips share one sheet: the eye takes 24 rows from row 0 and the mouth 20 rows from row 32,
// so they do not overlap.
constexpr const char* kEye = "startX:0 startY:0 fw:64 fh:24 x:-20 y:110 frames:3 back:True edge:2 marginx:2";
constexpr const char* kMouth = "startX:0 startY:32 fw:40 fh:20 x:-12 y:60 frames:3 back:True edge:2 marginx:2";

// A show record for aya at (x, y) with the given camera arguments.
std::string ShowText(float x, float y, const std::string& cam) {
  avg::RoleEmoArgs r;
  r.EyeArgs.StrToParam(kEye);
  r.MouthArgs.StrToParam(kMouth);
  r.RoleName = "aya";
  r.RoleVoiceName = "aya";
  r.BodyPath = "aya_body";
  r.FacePath = "aya_face_normal";
  r.BodyABName = "role/aya/body";
  r.FaceABName = "role/aya/face";
  r.PosX = x;
  r.PosY = y;
  r.OffsetY = -40;
  r.Layer = 1;
  r.Alpha = 1;
  r.Size = 1;
  r.IndexInLayer = -1;
  r.CharaColor = {1, 1, 1, 1};
  r.CamArgs = cam;
  return r.ToString();
}

// The table a script returns, read in a Lua state of its own.
engine::LuaTable TableOf(engine::LuaState& lua, const std::string& code) {
  // The code is a table expression, so a leading return makes it a chunk with a result. A failed
  // run and a run without results both give an empty table handle, which the ASSERT_TRUE(table)
  // below catches.
  std::optional<std::vector<engine::LuaValue>> out = lua.Run("return " + code, "table");
  if (!out || out->empty()) return {};
  return (*out)[0].AsTable();
}

TEST(ShowRoleScriptTable, TheTableGivesThePicturesPositionAndStripTexts) {
  engine::LuaState lua;
  // ORDERS is a placeholder that each case fills in. Other values show which key is read: mouthPos
  // has no x, so the mouth text must say x:0, and smile = 9 sits beside smile.eye = 4 and
  // smile.mouth = 2, so a lookup by the bare expression name would give 9 frames.
  const std::string anim = R"({
      rolePos = {x = 120, y = -30.5}, facePos = {x = -20, y = 110},
      eyeStartX = 0, eyeStartY = 0, eyeWidth = 64, eyeHeight = 24, eyePos = {x = -20, y = 110},
      mouthStartX = 0, mouthStartY = 32, mouthWidth = 40, mouthHeight = 20, mouthPos = {y = 60},
      frames = {["smile.eye"] = 4, ["smile.mouth"] = 2, ["normal.eye"] = 5, smile = 9},
      ORDERS})";
  struct Case {
    const char* what;
    const char* emot;
    const char* orders;
    const char* eyes;
    const char* mouth;
  };
  const Case cases[] = {
      {"frames named for the expression, a mouth left out of the orders plays forwards", "smile",
       "orders = {'normal', 'angry'}",
       "startX:0 startY:0 fw:64 fh:24 x:-20 y:110 frames:4 back:True",
       "startX:0 startY:32 fw:40 fh:20 x:0 y:60 frames:2 back:False"},
      {"an expression in the orders plays its mouth backwards", "smile", "orders = {'smile'}",
       "startX:0 startY:0 fw:64 fh:24 x:-20 y:110 frames:4 back:True",
       "startX:0 startY:32 fw:40 fh:20 x:0 y:60 frames:2 back:True"},
      {"no frames for the expression: three; no orders: backwards", "angry", "",
       "startX:0 startY:0 fw:64 fh:24 x:-20 y:110 frames:3 back:True",
       "startX:0 startY:32 fw:40 fh:20 x:0 y:60 frames:3 back:True"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string animText = anim;
    // Replaces the six letters of ORDERS in a fresh copy. When orders is empty the table ends in a
    // comma, which Lua accepts, and the key is absent rather than an empty list.
    animText.replace(animText.find("ORDERS"), 6, c.orders);
    const engine::LuaTable table = TableOf(
        lua, "{animArgs = " + animText + ", bodyPath = 'aya_body', facePath = 'aya_face_', emot = '" + c.emot +
                 "', eyeFrame = 2}");
    ASSERT_TRUE(table);
    avg::ShowRoleExtAction action;
    action.Create(table);
    EXPECT_EQ(action.bodyPath, "aya_body");
    EXPECT_EQ(action.facePath, "aya_face_");
    EXPECT_EQ(action.emotion, c.emot);
    EXPECT_EQ(action.eyeFrame, 2);
    EXPECT_EQ(action.rolePosx, 120);
    EXPECT_EQ(action.rolePosy, -30.5f);
    EXPECT_EQ(action.faceArgs, "fw:0 x:-20 y:110");
    EXPECT_EQ(action.eyesArgs, c.eyes);
    EXPECT_EQ(action.mouthArgs, c.mouth);
    EXPECT_TRUE(action.animArgs);
  }

  // A bare table: empty texts and zeros, three frames, backwards.
  avg::ShowRoleExtAction bare;
  bare.Create(TableOf(lua, "{}"));
  EXPECT_EQ(bare.rolePosx, 0);
  EXPECT_EQ(bare.faceArgs, "fw: x:0 y:0");
  EXPECT_EQ(bare.eyesArgs, "startX: startY: fw: fh: x:0 y:0 frames:3 back:True");
}

TEST(ShowRoleScriptTable, ParametersAreWrittenOnePerLine) {
  engine::LuaState lua;
  struct Case {
    engine::LuaValue value;
    const char* text;
  };
  // A nil value still gives its newline, so it takes up a line and the ones after it keep their
  // places. Whole numbers have no decimal point, and a boolean is spelled True as in the strip
  // texts' back:True.
  const Case cases[] = {
      {engine::LuaValue{}, "\n"}, {engine::LuaValue("aya"), "aya\n"}, {engine::LuaValue(3), "3\n"},
      {engine::LuaValue(1.5), "1.5\n"}, {engine::LuaValue(true), "True\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(avg::ShowRoleExtAction::addParam(c.value), c.text);
}

TEST(ShowRoleScriptTable, OffsetsScaleAndFunctionTypeAreTakenFromAnother) {
  avg::ShowRoleExtAction from, to;
  from.UpdateArgs(12, -8, 0.5f);
  // offz and Scale are set after UpdateArgs, so the checks below see 3 and 1.25 whatever its third
  // argument did. FadeinTime gets a value to show that the target's stays at 0.
  from.offz = 3;
  from.Scale = 1.25f;
  from.UpdateFuncType("show");
  from.FadeinTime = 0.7f;
  to.UpdateAction(from);
  EXPECT_EQ(to.offx, 12);
  EXPECT_EQ(to.offy, -8);
  EXPECT_EQ(to.offz, 3);
  EXPECT_EQ(to.Scale, 1.25f);
  EXPECT_EQ(to.FuncType, "show");
  EXPECT_EQ(to.FadeinTime, 0) << "only the five are taken";
}

TEST_F(RoleSceneTest, TheOlderPathMovesThePooledCharacterByItsOffsetsAndSetsItsStripsAgain) {
  // The record text goes into a Lua long string, so quotes and line breaks in it need no escapes;
  // it must not contain two closing square brackets in a row.
  ASSERT_TRUE(Play("Helper.ExecAction('ShowRoleExtAction', [[" + ShowText(100, 0, "") + "]])"));
  avg::RoleAnim* aya = Anim("aya");
  ASSERT_NE(aya, nullptr);
  // The place is read back and not worked out, so the checks below hold whatever offsets the show
  // itself applied.
  const engine::Vec3 at = aya->RectTransf()->LocalPosition();
  ASSERT_NE(aya->EyeAnim(), nullptr);
  ASSERT_EQ(aya->EyeAnim()->Frames(), 3);

  avg::ShowRoleExtAction older(ShowText(100, 0, ""));
  older.Name = "aya";
  older.UpdateArgs(30, -20, 1);
  older.offz = 0;
  // Two and four differ from the three frames of the first show and from each other, so a strip
  // left alone or a swap of eye and mouth would fail.
  older.eyesArgs = "frames:2";
  older.mouthArgs = "frames:4";
  older.UpdateUIImgAndResetPosition();
  EXPECT_EQ(aya->RectTransf()->LocalPosition(), (engine::Vec3{at.x + 30, at.y - 20, at.z})) << "added to its place";
  EXPECT_EQ(aya->EyeAnim()->Frames(), 2) << "the eye strip is set again";
  EXPECT_EQ(aya->MouthAnim()->Frames(), 4) << "and the mouth strip";

  // A name with no pooled character: nothing moves and nothing is made.
  older.Name = "nobody";
  older.UpdateUIImgAndResetPosition();
  EXPECT_EQ(Obj("nobody"), nullptr);
}

TEST_F(RoleSceneTest, AChildAnimatorIsFoundOrMade) {
  engine::GameObject* node = engine::GameObject::Create("holder", avg::GameEntry::BackCanvas()->GetLayer(0));
  // The node starts without children, so this call has to make both the child and its animator.
  // The second call must return the same pointer and leave the child count at one.
  avg::RawImageAnim* made = avg::ShowRoleExtAction::getChildAnim(node, "eye");
  ASSERT_NE(made, nullptr);
  engine::GameObject* child = node->FindChild("eye");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(&made->Owner(), child);
  EXPECT_EQ(child->LocalPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(child->LocalScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(avg::ShowRoleExtAction::getChildAnim(node, "eye"), made) << "found the second time";
  EXPECT_EQ(node->ChildCount(), 1u);

  engine::GameObject* bare = engine::GameObject::Create("mouth", node);
  // A place other than the origin, so that resetting an existing child to a new one's position
  // would show.
  bare->SetLocalPosition({5, 5, 0});
  avg::RawImageAnim* added = avg::ShowRoleExtAction::getChildAnim(node, "mouth");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(&added->Owner(), bare) << "an existing child gets the animator";
  EXPECT_EQ(bare->LocalPosition(), (engine::Vec3{5, 5, 0})) << "and keeps its place";
  EXPECT_EQ(avg::ShowRoleExtAction::getChildAnim(nullptr, "eye"), nullptr);
}

TEST_F(RoleSceneTest, RecoveryShowsTheCharacterInItsFirstStepWithoutFadeIn) {
  avg::ShowRoleExtAction show(ShowText(40, 0, ""));
  show.FadeinTime = 0.5f;
  // Its pictures first, as the task list loads them.
  show.PreLoad();
  // Prepare is called on each poll until the loading state is Complete, with a limit of 200 so
  // that a load that never ends fails the test. Loading by itself must leave the action at
  // NotStart.
  ASSERT_TRUE(RunUntil(
      [&] {
        show.Prepare();
        return show.GetLoadingState() == avg::LoadingState::Complete;
      },
      200));
  EXPECT_EQ(show.GetState(), avg::ActionState::NotStart);

  // No frame runs between StartRoutine and the checks, so the whole show has to happen before the
  // routine first yields. The pictures must be there by then, which is why loading comes first.
  [[maybe_unused]] engine::RoutineHandle routine = avg::GameEntry::BackCanvas()->StartRoutine(show.Recover());
  EXPECT_EQ(show.FadeinTime, 0);
  EXPECT_TRUE(show.done) << "Do ran inside the first step";
  EXPECT_EQ(show.GetState(), avg::ActionState::Complete);
  ASSERT_NE(roles->GetRoleArgs("aya"), nullptr);
  EXPECT_EQ(roles->GetRoleArgs("aya")->PosX, 40);
  EXPECT_NE(Anim("aya"), nullptr);
  rt->RunFrames(2);
}

TEST_F(RoleSceneTest, AFailedLoadStillLetsTheCommandRunAndCountItsBatchMember) {
  avg::ShowRoleExtAction failed(ShowText(0, 0, ""));
  failed.error = true;
  EXPECT_EQ(failed.GetState(), avg::ActionState::NotStart) << "not ended before its Do";
  failed.Do();
  EXPECT_EQ(failed.GetState(), avg::ActionState::Complete);
  EXPECT_EQ(roles->GetRoleArgs("aya"), nullptr) << "nothing placed";
}

TEST_F(RoleSceneTest, RepeatedShiftTokensLeaveThePositionAtItsBasePlusTheShiftThatWins) {
  // Tokens are read from the last to the first, so the first of a repeated
  // key wins; the position always ends at its base plus the recorded shift.
  struct Case {
    const char* cam;
    float posX, posY, permX, permY;
  };
  // A y shift is scaled by 720 / 544, so posy:100 gives about 132.35. An x shift is scaled by 4 /
  // 3 and turned negative: posx:960 gives -1280 and ends at 100 - 1280 = -1180. With posx:960
  // posx:480 the 480 is read first and gives -640, then 960 replaces it; adding the two would end
  // at -1820.
  const float y100 = 100 * 720.0f / 544;
  const Case cases[] = {
      {"posx:960", 100 - 1280, 0, -1280, 0},
      {"posx:960 posx:480", 100 - 1280, 0, -1280, 0},
      {"posx:480 posx:POS_X", 100 - 640, 0, -640, 0},
      {"posy:100 posy:50", 100, y100, 0, y100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cam);
    // Both the records and the command entries go, so each case starts again from a base of 100,
    // without the shift of the case before.
    roles->ClearAllRole();
    record->ClearCommand();
    ASSERT_TRUE(Play("Helper.ExecAction('ShowRoleExtAction', [[" + ShowText(100, 0, c.cam) + "]])"));
    avg::RoleEmoArgsPtr r = roles->GetRoleArgs("aya");
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->PosX, c.posX, 1e-3);
    EXPECT_NEAR(r->PosY, c.posY, 1e-3);
    EXPECT_NEAR(r->CamPermanentPosX, c.permX, 1e-3);
    EXPECT_NEAR(r->CamPermanentPosY, c.permY, 1e-3);
  }
}

}  // namespace
}  // namespace roletest
