// Characters on the stage of the main scene: the entrance (placed to the
// side at alpha 0, then moved and faded in), the record it leaves, the
// expression change in place, the removal of everyone, bad names and
// bundles, and a loaded save that puts every character back.
#include <memory>

#include "src/sound/MouthAnim.h"
#include "src/stage/StageActions.h"
#include "src/ui/GameCommonFunc.h"
#include "src/state/GameSaveDataCommandReplay.h"
#include "src/story/runner/ActionFactory.h"
#include "tests/src/role/RoleFixture.h"

namespace roletest {
namespace {

using avg::ENUM_SPEEDMODE;

// These are the strip texts that the fixture's state rows lead to. The tests compare them
// character by character, so key order counts, and so does the blank that ends kMouth.
constexpr const char* kEye =
    "startX:0 startY:0 fw:64 fh:24 x:-20 y:110 frames:3 back:True edge:2 marginx:2 frame:-1 min:1 max:5";
constexpr const char* kMouth = "startX:0 startY:32 fw:40 fh:20 x:-12 y:60 frames:3 back:True edge:2 marginx:2 mouth:true ";

TEST_F(RoleSceneTest, AnEntranceQueuesTheShowCommandAndItsMoveAndFadeIn) {
  Call("Helper.CharaAppAll('aya-normal', {x = -200, y = 0}, 2, 1, 0.5, '')\n"
       "Helper.CharaAppAll('aya-normal', {x = 0, y = 0}, 0, 1, 0.5, 'size:80 posx:10')");
  // Coming from 2 shifts the start only: field 5 is -200 + 100 = -100, while the tween still ends
  // at X -200. Field 8 is the starting alpha of 0, and field 12 is -1, which appends the character
  // to its layer.
  const std::string text = std::string(kEye) + "=" + kMouth +
                           "=aya=aya_body=aya_face_normal=-100=0=1=0=role/aya/body=role/aya/face=aya=-1=0=0=-40==1=0=0=0=0=255=255=255";
  // The second entrance comes from 0, so show and tween both have X 0. Its camera text goes
  // unchanged into field 16 of the show and split by key into the tween, where the posy it does
  // not give leaves CamArgsPosY empty.
  EXPECT_EQ(Pending(),
            (Texts{"ShowRoleExtAction(" + text + ")",
                   "TweenAction(RoleName:aya Alpha:1 Time:0.5 FuncName:0|1 X:-200 Y:0 Imme:True Name:ROLE)",
                   "ShowRoleExtAction(" + std::string(kEye) + "=" + kMouth +
                       "=aya=aya_body=aya_face_normal=0=0=1=0=role/aya/body=role/aya/face=aya=-1=0=0=-40=size:80 "
                       "posx:10=1=0=0=0=0=255=255=255)",
                   "TweenAction(RoleName:aya Alpha:1 Time:0.5 FuncName:0|1 X:0 Y:0 CamArgsPosX:10 CamArgsPosY: "
                   "CamArgsSize:80 Imme:True Name:ROLE)"}));
}

TEST_F(RoleSceneTest, FromTwoStartsAHundredToTheRightAtAlphaZeroAndEndsAtItsPlace) {
  Call("Helper.CharaAppAll('aya-normal', {x = -200, y = 0}, 2, 1, 0.5, '')\nHelper.Batch()\nHelper.EndFunction()");
  // Play would run to the end. Here the batch is started by hand, to stop at a frame where the
  // show is done and the tween has hardly begun.
  module->StartAction();
  // The show command places the character; the tween starts from there.
  ASSERT_TRUE(RunUntil([&] { return roles->GetRoleArgs("aya") != nullptr; }, 300));
  avg::RoleAnim* aya = Anim("aya");
  ASSERT_NE(aya, nullptr);
  EXPECT_FLOAT_EQ(aya->RectTransf()->LocalPosition().x, -100) << "from 2 is 100 units to the right of x";
  EXPECT_FLOAT_EQ(aya->RectTransf()->LocalPosition().y, -40) << "y plus the state's offset";
  ASSERT_NE(aya->BodyImg(), nullptr);
  // The check is not for exactly 0, since the tween may have run for a frame or more by the time
  // the wait notices the record.
  EXPECT_LT(aya->BodyImg()->GetColor().a, 0.2f) << "it enters transparent";
  ASSERT_TRUE(RunUntil([&] { return ListDone(); }, 300));
  EXPECT_FLOAT_EQ(aya->RectTransf()->LocalPosition().x, -200);
  EXPECT_FLOAT_EQ(aya->BodyImg()->GetColor().a, 1);
  EXPECT_FLOAT_EQ(roles->GetRoleArgs("aya")->PosX, -200);
}

TEST_F(RoleSceneTest, TheRecordOfAShownCharacterFollowsTheFieldTable) {
  ASSERT_TRUE(Play("Helper.CharaAppAll('aya-normal', {x = -320, y = 12}, 0, 2, 0, '')"));
  const Texts f = Entry("aya");
  ASSERT_EQ(f.size(), 25u) << record->GetRoleCommandInfo("aya");
  // The record holds the settled state: alpha is 1, and field 12 is 0, the real place of the only
  // character in the layer, instead of the -1 that asks for appending.
  const Texts expected = {kEye, kMouth, "aya", "aya_body", "aya_face_normal", "-320", "12", "2", "1", "role/aya/body",
                          "role/aya/face", "aya", "0", "0", "0", "-40", "", "1", "0", "0", "0", "0", "255", "255",
                          "255"};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(f[i], expected[i]) << "field " << i;
  EXPECT_EQ(ListOf("role").size(), 1u);
  // The books: both pictures' loads and one count per bundle.
  EXPECT_EQ(roles->CharaLoaderCount("aya"), 2u);
  EXPECT_EQ(roles->CharaABRefCount("role/aya/body"), 1);
  EXPECT_EQ(roles->CharaABRefCount("role/aya/face"), 1);
  EXPECT_TRUE(roles->HasAnim("aya_eye"));
  EXPECT_TRUE(roles->HasAnim("aya_mouth"));
}

TEST_F(RoleSceneTest, AnExpressionChangeSwapsTheFaceInPlaceAndKeepsTheSiblingPosition) {
  // Bo enters first so that aya is not at the start of layer 1. Alone there her index would be 0,
  // and the check on field 12 below could not tell a kept place from a reset one.
  ASSERT_TRUE(Play("Helper.CharaAppAll('bo-normal', {x = 300, y = 0}, 0, 1, 0, '')\n"
                   "Helper.CharaAppAll('aya-normal', {x = -300, y = 0}, 0, 1, 0, '')"));
  avg::RoleAnim* aya = Anim("aya");
  ASSERT_NE(aya, nullptr);
  const int index = aya->IndexInLayer();
  ASSERT_EQ(Entry("aya")[12], std::to_string(index));
  ASSERT_NE(aya->EyeImg()->GetTexture(), nullptr);
  EXPECT_EQ(aya->EyeImg()->GetTexture()->Name(), "aya_face_normal");

  ASSERT_TRUE(Play("Helper.ChangeEmotionAction('aya-smile', 1, '')"));
  EXPECT_EQ(Anim("aya"), aya) << "the same object";
  EXPECT_EQ(aya->EyeImg()->GetTexture()->Name(), "aya_face_smile");
  EXPECT_EQ(aya->MouthImg()->GetTexture()->Name(), "aya_face_smile");
  EXPECT_EQ(aya->IndexInLayer(), index) << "it stays where it was in its layer";
  const Texts f = Entry("aya");
  EXPECT_EQ(f[4], "aya_face_smile");
  EXPECT_EQ(f[12], std::to_string(index)) << "the record keeps its actual place, not 0";
  EXPECT_EQ(f[5], "-300") << "the position is carried over";
  EXPECT_EQ(f[8], "1") << "at full opacity";
  EXPECT_EQ(f[13], "0") << "a stored record is always a show";
  EXPECT_FLOAT_EQ(aya->RectTransf()->LocalPosition().x, -300);
}

TEST_F(RoleSceneTest, RemovingEveryoneForgetsEveryEntryObjectAndBundleCount) {
  avg::CutInManager* cutins = avg::GameEntry::CutInManager();
  ASSERT_NE(cutins, nullptr);
  ASSERT_TRUE(Play("Helper.CharaAppAll('aya-normal', {x = -300, y = 0}, 0, 1, 0.2, '')\n"
                   "Helper.CharaAppAll('bo-normal', {x = 300, y = 0}, 0, 1, 0.2, '')\n"
                   "Helper.CharaAppAll('c-ring', {x = 0, y = 0}, 0, 4, 0.2, '')"));
  // The counts are asserted before the removal, as the checks for emptiness after it would also
  // pass on a stage where nothing had appeared.
  ASSERT_EQ(roles->RoleArgs().size(), 2u);
  ASSERT_EQ(pool->GetRoleCount(), 2);
  ASSERT_EQ(ListOf("role").size(), 2u);
  ASSERT_EQ(cutins->AllCutInArgs().size(), 1u) << "the cut-in is on stage";
  ASSERT_EQ(ListOf("cutin").size(), 1u);
  ASSERT_TRUE(Play("Helper.DelectAllRoleAction(0.2, 0)"));
  EXPECT_TRUE(cutins->AllCutInArgs().empty()) << "the cut-in went with the characters";
  EXPECT_TRUE(ListOf("cutin").empty());
  EXPECT_TRUE(roles->RoleArgs().empty());
  EXPECT_EQ(pool->GetRoleCount(), 0);
  EXPECT_TRUE(ListOf("role").empty());
  EXPECT_EQ(roles->CountedBundles(), 0u);
  EXPECT_EQ(roles->CharaLoaderCount("aya"), 0u);
  EXPECT_EQ(roles->AnimCount(), 0u);
  // With nothing on stage the remove-all completes at once.
  ASSERT_TRUE(Play("Helper.DelectAllRoleAction(0.2, 0)", 30));
}

TEST_F(RoleSceneTest, AnUnknownStateQueuesNothingAndAMissingBundleIsLoggedWhileTheBatchGoesOn) {
  // Nobody has no emotion row. Ghost has an emotion and a state row, but its RoleID 3 is not in
  // the role table. Both end before anything is queued.
  Call("Helper.CharaAppAll('nobody-normal', {x = 0, y = 0}, 0, 1, 0, '')\n"
       "Helper.CharaAppAll('ghost-normal', {x = 0, y = 0}, 0, 1, 0, '')");
  EXPECT_TRUE(Pending().empty()) << "an unknown emotion or a missing role row queues nothing";
  batches->ResetBatch();
  // Lost is found in the tables and fails when its bundles are loaded. Its actions must still end,
  // or the batch would not finish and Play would return false.
  ASSERT_TRUE(Play("Helper.CharaAppAll('lost-normal', {x = 0, y = 0}, 0, 1, 0.1, '')\n"
                   "Helper.CharaAppAll('aya-normal', {x = 100, y = 0}, 0, 1, 0.1, '')"));
  EXPECT_GE(log->Count("did not load"), 1);
  EXPECT_EQ(roles->GetRoleArgs("lost"), nullptr) << "the character that did not load is not on stage";
  EXPECT_EQ(roles->CharaABRefCount("role/lost/body"), 0) << "its counts were given back";
  EXPECT_EQ(roles->CharaABRefCount("role/lost/face"), 0);
  ASSERT_NE(roles->GetRoleArgs("aya"), nullptr) << "the rest of the batch played";
}

TEST_F(RoleSceneTest, ADamagedSavedRecordIsLoggedAndSkippedAndTheReplayGoesOn) {
  // The text has three fields instead of 25, so it is refused as too short. The action must then
  // finish by itself: if it went on waiting for a character, the list would not end within the 60
  // frames.
  Call("Helper.ExecAction('ShowRoleExtAction', 'aya=aya_body=1')\nHelper.Batch()\nHelper.EndFunction()");
  ASSERT_TRUE(PlayToTheEnd(60));
  EXPECT_EQ(log->Count("malformed character record skipped"), 1);
  EXPECT_TRUE(roles->RoleArgs().empty());
}

// A save with two characters on one layer (one of them stopped mid-move) and a cut-in is
// loaded after the stage and its record were torn down: every character
// comes back where it stood, with its face, layer and sibling order.
TEST_F(RoleSceneTest, ALoadedSavePutsEveryCharacterBackInEverySpeedMode) {
  // Bo first, so aya (replayed first, in name order) must go behind him.
  ASSERT_TRUE(Play("Helper.CharaAppAll('bo-normal', {x = 300, y = 20}, 0, 3, 0, 'size:120')\n"
                   "Helper.CharaAppAll('aya-normal', {x = -300, y = 0}, 0, 3, 0, '')\n"
                   "Helper.CharaAppAll('c-ring', {x = 0, y = 0}, 0, 4, 0, '')"));
  ASSERT_TRUE(Play("Helper.ChangeEmotionAction('aya-smile', 3, '')"));
  avg::CutInManager* cutins = avg::GameEntry::CutInManager();
  // Bo's move is cut off half way by the save.
  Call("Helper.MoveRoleAction('bo', {x = 100, y = 20}, 2, 0)\nHelper.Batch()\nHelper.EndFunction()");
  module->StartAction();
  // The move goes from 300 to 100 in 2 seconds, so waiting for x below 250 catches it under way.
  // Anim is tested first because it returns null for a character that is not on stage.
  ASSERT_TRUE(RunUntil([&] { return Anim("bo") && Anim("bo")->RectTransf()->LocalPosition().x < 250; }, 300));

  struct Seen {
    float x, y, scale;
    int index;
    std::string face;
  };
  // EXPECT and an early return stand in for ASSERT, which cannot be used in a lambda that returns
  // a value. A missing character gives zeros and an empty face name.
  auto seen = [&](const char* name) {
    avg::RoleAnim* a = Anim(name);
    EXPECT_NE(a, nullptr) << name;
    if (!a) return Seen{};
    return Seen{a->RectTransf()->LocalPosition().x, a->RectTransf()->LocalPosition().y,
                a->RectTransf()->LocalScale().x, a->IndexInLayer(),
                a->EyeImg()->GetTexture() ? a->EyeImg()->GetTexture()->Name() : ""};
  };
  // The list is copied before the teardown, because ClearCommand empties the record. Both passes
  // replay this same copy.
  const std::vector<std::string> saved = record->GetCommandList();
  ASSERT_EQ(ListOf("role").size(), 2u);
  const std::string savedBo = record->GetRoleCommandInfo("bo");
  // What a save of this moment rebuilds: the records as they stand.
  const Seen aya0 = seen("aya");
  const Seen bo0 = seen("bo");
  ASSERT_GT(aya0.index, bo0.index);
  avg::RoleEmoArgs boRecord;
  // Bo's expected place comes from his record and not from bo0: on screen he was in mid-move, and
  // the replay goes by the text.
  ASSERT_TRUE(boRecord.StrToParam(savedBo));

  for (ENUM_SPEEDMODE mode : {ENUM_SPEEDMODE::Normal, ENUM_SPEEDMODE::SpeedForce}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // The load: the stage and its record are torn down, then the list replays.
    roles->ClearAllRole();
    cutins->ClearAllCutIn();
    // Entries left from before would let the later comparison with savedBo pass without the replay
    // having written anything.
    record->ClearCommand();
    ASSERT_EQ(pool->GetRoleCount(), 0);
    EXPECT_TRUE(roles->RoleArgs().empty());
    EXPECT_EQ(roles->CountedBundles(), 0u) << "a clear forgets every count";
    EXPECT_EQ(roles->AnimCount(), 0u);
    EXPECT_EQ(roles->CharaLoaderCount("aya"), 0u);
    SetSpeedMode(mode);
    Call("");
    avg::ActionFactory factory;
    avg::RegisterStageActions(factory);
    std::vector<avg::ActionBase*> members;
    // The plan turns the saved list into steps of a class name and its text, and the factory
    // builds an action from each. The module takes ownership of the action, while members keeps
    // plain pointers for the batch action, which therefore has to be added last.
    for (const avg::SaveCommandReplayStep& step : avg::PlanSaveCommandReplay(saved)) {
      std::unique_ptr<avg::ActionBase> action = factory.Create(step.ClassName, step.Text);
      ASSERT_NE(action, nullptr) << step.ClassName;
      members.push_back(module->AddActionByTrim(std::move(action)));
    }
    module->AddActionByTrim(std::make_unique<avg::BatchAction>(members, batches));
    ASSERT_TRUE(PlayToTheEnd(120));

    const Seen aya = seen("aya"), bo = seen("bo");
    EXPECT_FLOAT_EQ(aya.x, aya0.x);
    EXPECT_FLOAT_EQ(aya.y, aya0.y);
    EXPECT_EQ(aya.face, "aya_face_smile");
    // Aya is replayed into a layer that does not hold bo yet, so appending the two in turn would
    // reverse their order. The places saved in field 12 have to decide.
    EXPECT_EQ(aya.index, aya0.index);
    EXPECT_FLOAT_EQ(bo.x, boRecord.PosX + boRecord.OffsetX) << "bo stands where the save recorded it";
    EXPECT_FLOAT_EQ(bo.y, boRecord.PosY + boRecord.OffsetY);
    // The 1.2 is the size:120 of his entrance, which the record holds as Size 1.2 and not as
    // camera text.
    EXPECT_FLOAT_EQ(bo.scale, 1.2f);
    EXPECT_EQ(bo.face, "bo_face_normal");
    EXPECT_GT(aya.index, bo.index) << "the sibling order of the layer";
    EXPECT_EQ(bo.index, bo0.index);
    EXPECT_EQ(Obj("aya")->Parent(), Obj("bo")->Parent()) << "both on layer 3";
    EXPECT_EQ(record->GetRoleCommandInfo("bo"), savedBo) << "the record reads as it was saved";
    EXPECT_EQ(ListOf("role").size(), 2u);
    EXPECT_EQ(cutins->AllCutInArgs().size(), 1u) << "the cut-in is back too";
  }
  SetSpeedMode(ENUM_SPEEDMODE::Normal);
}

}  // namespace
}  // namespace roletest

namespace roletest {
namespace {

// A show record for aya at (x, y) with the given camera arguments.
std::string ShowText(float x, float y, const std::string& cam) {
  // Alpha 1 and an index of -1 make the show complete in itself: aya is opaque at once and is
  // appended to layer 1, with no tween needed. OffsetY -40 matches her state row and is the 40
  // that the position checks subtract. The permanent shift is not set here, so the text brings
  // none.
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

TEST_F(RoleSceneTest, CameraArgumentsShiftScaleAndTintTheCharacterAndTheRecordKeepsThePermanentShift) {
  struct Step {
    float x, y;
    const char* cam;
    float posX, posY, permX, size;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;  // shows of aya, one after another, while she stays on stage
  };
  // In the first case 100 - 1280 = -1180. The second show carries x 0, yet she stays at -1180 with
  // the shift still recorded, and POS_X gives the 1280 back, which makes 100. In the two limit
  // cases 900 plus a full lift of 132.35 would be 1032.35, above both limits, so y ends on the
  // limit itself: 941.6 when the size is read first and 738 when it is not, though the final size
  // is 1.2 in both.
  const Case cases[] = {
      {"posx 960 shifts by -1280 and stays until POS_X takes it away",
       {{100, 0, "posx:960", -1180, 0, -1280, 1}, {0, 0, "", -1180, 0, -1280, 1}, {0, 0, "posx:POS_X", 100, 0, 0, 1}}},
      {"the size after a posy is read first, so the lift limit uses 1.2",
       {{0, 900, "posy:100 size:120", 0, 941.6f, 0, 1.2f}}},
      {"the size before a posy is read after it, so the limit uses 1",
       {{0, 900, "size:120 posy:100", 0, 738, 0, 1.2f}}},
      {"a posy within the limit lifts by 720/544 of its value", {{0, 0, "posy:100", 0, 132.35294f, 0, 1}}},
      {"DEF_SIZE is 100 %; tokens without one colon are skipped",
       {{10, 0, "size:DEF_SIZE junk a:b:c", 10, 0, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stage is cleared between cases but not between steps: a permanent shift must last from
    // one show to the next and must not leak into the next case.
    roles->ClearAllRole();
    record->ClearCommand();
    for (const Step& s : c.steps) {
      // Lua's long brackets take the record text as it is, without escapes.
      ASSERT_TRUE(Play("Helper.ExecAction('ShowRoleExtAction', [[" + ShowText(s.x, s.y, s.cam) + "]])"));
      avg::RoleEmoArgsPtr r = roles->GetRoleArgs("aya");
      ASSERT_NE(r, nullptr);
      EXPECT_NEAR(r->PosX, s.posX, 1e-3);
      EXPECT_NEAR(r->PosY, s.posY, 1e-3);
      EXPECT_NEAR(r->CamPermanentPosX, s.permX, 1e-3);
      EXPECT_NEAR(r->Size, s.size, 1e-5);
      EXPECT_EQ(r->CamArgs, "") << "the camera arguments are applied, not kept";
      avg::RoleAnim* aya = Anim("aya");
      ASSERT_NE(aya, nullptr);
      EXPECT_NEAR(aya->RectTransf()->LocalPosition().x, s.posX, 1e-3) << "it stands at its position";
      EXPECT_NEAR(aya->RectTransf()->LocalPosition().y, s.posY - 40, 1e-3) << "plus its state's offset";
      EXPECT_NEAR(aya->RectTransf()->LocalScale().x, s.size, 1e-5);
    }
  }
}

TEST_F(RoleSceneTest, ABlackTintIsKeptAndWhiteGivesTheStoryFlagsTint) {
  ASSERT_TRUE(Play("Helper.ExecAction('ShowRoleExtAction', [[" + ShowText(0, 0, "color:F_BLACK") + "]])"));
  avg::RoleAnim* aya = Anim("aya");
  ASSERT_NE(aya, nullptr);
  EXPECT_EQ(aya->BodyImg()->GetColor(), engine::Color(0, 0, 0, 1));
  EXPECT_EQ(Entry("aya")[22], "0");
  roles->ClearAllRole();
  ASSERT_TRUE(Play("Helper.ExecAction('ShowRoleExtAction', [[" + ShowText(0, 0, "color:F_WHITE") + "]])"));
  // The expected tint is asked for at run time, as white stands for whatever colour the story
  // flags give. Only red, green and blue are taken from it, and alpha stays 1.
  const engine::Color flag = avg::GameCommonFunc::GetCharaColorByFlag();
  EXPECT_EQ(Anim("aya")->BodyImg()->GetColor(), engine::Color(flag.r, flag.g, flag.b, 1));
}

TEST_F(RoleSceneTest, TwoShowsInOneBatchCountTheBundlesTwiceAndARemovalCountsThemDown) {
  // Both shows use the same two bundles and one picture from each, so they give a count of 2 per
  // bundle and 4 loads for aya.
  ASSERT_TRUE(Play("Helper.CharaAppAll('aya-normal', {x = 0, y = 0}, 0, 1, 0, '')\n"
                   "Helper.CharaAppAll('aya-smile', {x = 50, y = 0}, 0, 1, 0, '')"));
  EXPECT_EQ(roles->CharaABRefCount("role/aya/body"), 2);
  EXPECT_EQ(roles->CharaABRefCount("role/aya/face"), 2);
  EXPECT_EQ(roles->CharaLoaderCount("aya"), 4u);
  EXPECT_EQ(pool->GetRoleCount(), 1) << "one object per character";
  // The voice side finds the mouth through the wiring's lookup.
  EXPECT_NE(avg::FindMouthAnim("aya_mouth"), nullptr);
  EXPECT_EQ(avg::FindMouthAnim("nobody_mouth"), nullptr);
  ASSERT_TRUE(Play("Helper.DelectRoleAction('aya', 0, 0, 0)"));
  EXPECT_EQ(roles->GetRoleArgs("aya"), nullptr);
  // One removal takes the count from 2 to 0, so it gives back what both of the character's shows
  // took, not one show's share.
  EXPECT_EQ(roles->CharaABRefCount("role/aya/body"), 0);
  EXPECT_EQ(roles->CountedBundles(), 0u);
  EXPECT_NE(avg::FindMouthAnim("aya_mouth"), nullptr) << "a single removal keeps the animators until a remove-all";
}

TEST_F(RoleSceneTest, ACharacterWhoseRecordHoldsCutInLettersIsStillListedAsACharacter) {
  avg::RoleEmoArgs r;
  ASSERT_TRUE(r.StrToParam(ShowText(0, 0, "")));
  // Both mac_a and mac_body contain "c_", which also begins cut-in names. The entry is written to
  // the record directly, as the listing needs no object on stage.
  r.RoleName = "mac_a";
  r.BodyPath = "mac_body";
  record->AddRoleCommandInfo(r.RoleName, r.ToString());
  EXPECT_EQ(ListOf("role").size(), 1u) << "told apart by its 25 fields, not by \"c_\" in its text";
  EXPECT_TRUE(ListOf("cutin").empty());
}

TEST(RoleNames, AStateNameGivesItsCharacterName) {
  struct Case {
    const char* state;
    const char* name;
  };
  // Without a '_' the whole text is the name. Of two parts the first is taken, of three the
  // second: b_garv_smile gives garv, and zub_b_x gives b although its first part is not a plain b.
  const Case cases[] = {{"garv_smile", "garv"}, {"b_garv_smile", "garv"}, {"garv", "garv"}, {"", ""},
                        {"zub_b_x", "b"}};
  for (const Case& c : cases) EXPECT_EQ(avg::RoleManager::GetRoleName(c.state), c.name) << c.state;
}

}  // namespace
}  // namespace roletest

namespace roletest {
namespace {

std::string ClassOf(const std::string& described) { return described.substr(0, described.find('(')); }

// The script's character calls as they reach the character model: "-"
// becomes "_", "c-" names a cut-in, and each call queues its texts.
TEST_F(RoleSceneTest, TheScriptsCharacterCallsQueueTheirCommandTexts) {
  struct Case {
    const char* what;
    const char* call;
    Texts pending;  // a show command is named by its class only (its record text is tested above)
  };
  // The removal's 3 becomes OffX 3 * 50 = 150, and the fade's 51 becomes 51 / 255 = 0.2. The last
  // arguments of the move and the removal, 0.25 and 9, do not appear in the texts.
  const Case cases[] = {
      {"an entrance", "Helper.CharaAppAll('aya-normal', {x = 5, y = 6}, 0, 1, 0.5, '')",
       {"ShowRoleExtAction", "TweenAction(RoleName:aya Alpha:1 Time:0.5 FuncName:0|1 X:5 Y:6 Imme:True Name:ROLE)"}},
      {"an expression change queues the show command alone", "Helper.ChangeEmotionAction('aya-smile', 2, '')",
       {"ShowRoleExtAction"}},
      {"a cut-in entrance goes to the cut-ins", "Helper.CharaAppAll('c-ring', {x = 0, y = 0}, 0, 4, 0.5, '')",
       {"CutInShowAction", "TweenAction"}},
      {"a move", "Helper.MoveRoleAction('aya', {x = 100, y = 0}, 0.5, 0.25)",
       {"TweenAction(RoleName:aya Time:0.5 FuncName:0 Name:ROLE X:100 Y:0)"}},
      {"a removal slides by to x 50", "Helper.DelectRoleAction('aya', 3, 0.5, 9)",
       {"TweenAction(RoleName:aya OffX:150 Time:0.5 FuncName:2)"}},
      {"a fade: alpha of 255, whole seconds, '-' made '_'", "Helper.AlphaRoleAction('aya-x', 51, 3)",
       {"TweenAction(RoleName:aya_x Alpha:0.2 Time:3 FuncName:1 Name:ROLE)"}},
      {"an empty name queues nothing", "Helper.MoveRoleAction('', {x = 1, y = 2}, 1, 0)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Call(c.call);
    Texts got = Pending();
    // The loop is bounded by both lists, so a wrong number of texts reaches the comparison below
    // instead of causing an index past the end.
    for (std::size_t i = 0; i < got.size() && i < c.pending.size(); ++i)
      if (c.pending[i].find('(') == std::string::npos) got[i] = ClassOf(got[i]);
    EXPECT_EQ(got, c.pending);
    // This empties the pending batch, so that the next case does not find these texts in front of
    // its own.
    batches->ResetBatch();
  }
  // Remove-all goes straight into the list with its duration as its text.
  Call("Helper.DelectAllRoleAction(0.5, 0)");
  Texts listed;
  for (const auto& a : module->CurAM()->WaitingTalkList()) listed.push_back(Describe(*a));
  EXPECT_EQ(listed, Texts{"RoleDelAllAction(0.5)"});
}

}  // namespace
}  // namespace roletest
