// Cut-ins on the running stage: the script's calls queue the show command
// and its tweens; a shown cut-in lands where its position and placement
// tokens say, under its layer, and is recorded under its group; it changes,
// moves, fades and leaves with its record, pooled object, picture loader
// and bundle count; a replayed record puts it back where it was; bad input
// is logged and its batch goes on; the skip modes end in the same state and
// record.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Format.h"
#include "engine/render/Painter.h"
#include "src/stage/cutins/CutInArgs.h"
#include "tests/src/cutin/CutInFixture.h"

namespace cutintest {
namespace {

using avg::ENUM_SPEEDMODE;

// Checks the same call twice: first as queued commands, then as the result once the batch has run.
// The script name c-fix finds the table row c_fix, so the dash stands for an underscore.
TEST_F(CutInSceneTest, ShowQueuesThePictureAndItsFadeInAndLandsWherePositionAndTokensSay) {
  Call(Show("c-fix", 100, 50, kLayer, 0.5f, "size:150 posx:36 posy:-68"));
  // The record text is split by "=" into ten fields: picture, bundle, x, y, opacity, layer, group,
  // sibling index, a 0, and the placement tokens. While queued, the position is still the raw 100,
  // 50, the opacity is 0 because the fade-in is a separate tween, and the sibling index is -1
  // because the object has no place yet.
  EXPECT_EQ(Pending(), (Texts{"CutInShowAction(c_fix_a=role/cutin/fixture=100=50=0=-1=c_fix=-1=0=size:150 posx:36 "
                              "posy:-68)",
                              "TweenAction(RoleName:c_fix Alpha:1 Time:0.5 FuncName:11)"}));
  // Drops what Call queued. Without this the Play below would run the show on top of a leftover
  // one.
  batches->ResetBatch();

  ASSERT_TRUE(Play(Show("c-fix", 100, 50, kLayer, 0.5f, "size:150 posx:36 posy:-68") + "\nHelper.Batch()"));
  engine::GameObject* obj = Obj("c_fix");
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->Name(), "c_fix");
  EXPECT_EQ(obj->Parent(), Layer());
  EXPECT_TRUE(obj->ActiveInHierarchy());
  // x: 100 + 36 x -1280 / 720 = 36; y: 50 - 68 x 720 / 544 = -40, lifted by 106.
  EXPECT_FLOAT_EQ(obj->LocalPosition().x, 36);
  EXPECT_FLOAT_EQ(obj->LocalPosition().y, 66);
  EXPECT_FLOAT_EQ(obj->LocalPosition().z, 0) << "the z of the script's position is not used";
  EXPECT_FLOAT_EQ(obj->LocalScale().x, 1.5f);
  EXPECT_FLOAT_EQ(obj->LocalScale().y, 1.5f);
  engine::RawImage* img = Picture(obj);
  ASSERT_NE(img, nullptr);
  ASSERT_NE(img->GetTexture(), nullptr);
  EXPECT_EQ(obj->FindChild("Role")->SizeDelta().x, 200) << "the picture at its own size";
  EXPECT_EQ(obj->FindChild("Role")->SizeDelta().y, 100);
  EXPECT_FLOAT_EQ(img->Alpha(), 1);

  // The recorded y is -40, not the 66 the object stands at: the lift of 106 is added on placing
  // and stays out of the record. The posx and posy tokens are gone because their offsets are
  // already in 36 and -40, while size:150 stays because the scale has no field of its own.
  const std::string text = "c_fix_a=role/cutin/fixture=36=-40=1=-1=c_fix=" + std::to_string(obj->SiblingIndex()) +
                           "=0=size:150";
  EXPECT_EQ(Entry("c_fix"), text) << "offsets in the position, not again in the tokens";
  EXPECT_EQ(cutins->GetCutInArgs("c_fix")->ToString(), text);
  EXPECT_EQ(ListOf("cutin"), (Texts{"cutin|" + text}));
  EXPECT_EQ(ListOf("AdjustLayer"), (Texts{"AdjustLayer|layer:2"})) << "the layer group came to the top";
  EXPECT_EQ(cutins->BundleUsers("role/cutin/fixture"), 1);
  EXPECT_EQ(cutins->LoaderCount(), 1);
}

// Runs one script in three speed modes and compares the final state. Normal mode comes first and
// serves as the reference for the two skip modes.
TEST_F(CutInSceneTest, NormalAndSkipModesEndInTheSameStateAndRecord) {
  struct Run {
    std::string entry;
    engine::Vec3 pos;
    // Stays at -1 when the object or its picture is missing, a value no drawn picture has, so a
    // lost cut-in can't pass for a faded one.
    float alpha = -1;
    int index = -1;
  };
  // Shows two groups, then moves one and fades the other in later batches, so the skip modes must
  // carry out placing, moving and fading in order. The move replaces the placed x, which was -200
  // + 16 = -184, with -300.
  auto run = [&](ENUM_SPEEDMODE mode) {
    SetSpeedMode(mode);
    EXPECT_TRUE(Play(Show("c-fix", -200, 30, kLayer, 0.5f, "size:80 posx:-9") + "\n" + Show("c-oth", 0, 0, kLayer, 0.5f, "") +
                     "\nHelper.Batch()\n" + Tween("RoleName:c_fix X:-300 Y:10 Time:0.4 FuncName:12") +
                     "\nHelper.Batch()\n" + Tween("RoleName:c_oth Alpha:0.5 Time:0.4 FuncName:11") +
                     "\nHelper.Batch()"));
    Run r;
    r.entry = Entry("c_fix") + "|" + Entry("c_oth");
    engine::GameObject* obj = Obj("c_fix");
    if (obj) {
      r.pos = obj->LocalPosition();
      r.index = obj->SiblingIndex();
    }
    // The opacity is read from c_oth because that is the group the last tween fades; the position
    // above comes from c_fix, the group that moves.
    if (engine::RawImage* img = Picture(Obj("c_oth"))) r.alpha = img->Alpha();
    return r;
  };
  const Run normal = run(ENUM_SPEEDMODE::Normal);
  ASSERT_FALSE(normal.entry.empty());
  EXPECT_FLOAT_EQ(normal.pos.x, -300);
  EXPECT_FLOAT_EQ(normal.pos.y, 116) << "a move uses the same lift as placing";
  EXPECT_FLOAT_EQ(normal.alpha, 0.5f);
  // Both calls are needed between runs: clearing the cut-ins empties the stage but leaves the
  // record, and leftovers of either kind would change the next run's sibling indexes or entries.
  cutins->ClearAllCutIn();
  record->ClearCommand();
  for (ENUM_SPEEDMODE mode : {ENUM_SPEEDMODE::SpeedForce, ENUM_SPEEDMODE::SpeedRead}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const Run skipped = run(mode);
    EXPECT_EQ(skipped.entry, normal.entry);
    EXPECT_FLOAT_EQ(skipped.pos.x, normal.pos.x);
    EXPECT_FLOAT_EQ(skipped.pos.y, normal.pos.y);
    EXPECT_FLOAT_EQ(skipped.alpha, normal.alpha);
    EXPECT_EQ(skipped.index, normal.index);
    cutins->ClearAllCutIn();
    record->ClearCommand();
  }
}

TEST_F(CutInSceneTest, InTheSkipModesAShowAndItsFadeEndInsideTheirBatchFrame) {
  SetSpeedMode(ENUM_SPEEDMODE::SpeedForce);
  // The small limit given to Play is the real check here: a fade of 3 seconds played at normal
  // speed would not finish within it.
  ASSERT_TRUE(Play(Show("c-fix", 0, 0, kLayer, 3, "") + "\nHelper.Batch()", 20)) << "no three-second wait";
  EXPECT_FLOAT_EQ(Picture(Obj("c_fix"))->Alpha(), 1);
  EXPECT_EQ(ListOf("AdjustLayer"), (Texts{"AdjustLayer|layer:2"}));
}

TEST_F(CutInSceneTest, AChangeSwapsThePictureInPlaceAndABundleGoesBackWithItsLastGroup) {
  // c_oth is shown again after c_fix so that c_fix is not the last child of the layer. Otherwise
  // keeping its place and being moved to the end would look the same.
  ASSERT_TRUE(Play(Show("c-oth", 0, 0, kLayer, 0, "") + "\n" + Show("c-fix", 300, 20, kLayer, 0, "size:120") +
                   "\n" + Show("c-oth", 0, 0, kLayer, 0, "") + "\nHelper.Batch()"));
  engine::GameObject* obj = Obj("c_fix");
  ASSERT_NE(obj, nullptr);
  const int index = obj->SiblingIndex();
  ASSERT_LT(index, static_cast<int>(Layer()->ChildCount()) - 1) << "c_oth was shown again after c_fix";
  const std::size_t children = Layer()->ChildCount();

  // c_fixb is a different picture in the same group and bundle. The new state is built from the
  // tokens alone: x is 18 x -1280 / 720 = -32, y is 0 plus the lift of 106, and the scale falls
  // back to 1 because there is no size token, so nothing of the earlier 300, 20 or size:120
  // remains.
  ASSERT_TRUE(Play("Helper.ChangeEmotionAction('c-fixb', " + std::to_string(kLayer) + ", 'posx:18')\nHelper.Batch()"));
  EXPECT_EQ(Obj("c_fix"), obj) << "the group's object is reused";
  EXPECT_EQ(obj->Parent(), Layer());
  EXPECT_EQ(Layer()->ChildCount(), children);
  EXPECT_EQ(obj->SiblingIndex(), index) << "it keeps its place among its siblings";
  // 120 is the width of c_fix_b in the packed content; c_fix_a is 200 wide, so this shows that the
  // picture was really swapped.
  EXPECT_EQ(obj->FindChild("Role")->SizeDelta().x, 120);
  EXPECT_FLOAT_EQ(Picture(obj)->Alpha(), 1) << "at full opacity at once";
  EXPECT_FLOAT_EQ(obj->LocalPosition().x, -32) << "the position comes from the tokens alone";
  EXPECT_FLOAT_EQ(obj->LocalPosition().y, 106);
  EXPECT_FLOAT_EQ(obj->LocalScale().x, 1);
  EXPECT_EQ(Entry("c_fix"), engine::Format("c_fix_b=role/cutin/fixture=-32=0=1={0}=c_fix={1}=0=", kLayer, index))
      << "recorded as a show at its actual sibling index";
  // Still one user: the count goes by group, and the group left and joined the same bundle.
  EXPECT_EQ(cutins->BundleUsers("role/cutin/fixture"), 1);

  // The same group from the other bundle: the fixture bundle has no user left.
  ASSERT_TRUE(Play("Helper.ChangeEmotionAction('c-othfix', " + std::to_string(kOtherLayer) + ", '')\nHelper.Batch()"));
  EXPECT_EQ(obj->Parent(), Layer(kOtherLayer)) << "another layer: moved there as its last child";
  EXPECT_EQ(obj->SiblingIndex(), static_cast<int>(Layer(kOtherLayer)->ChildCount()) - 1);
  EXPECT_EQ(cutins->BundleUsers("role/cutin/fixture"), 0);
  EXPECT_EQ(cutins->BundleUsers("role/cutin/other"), 2);
  EXPECT_FALSE(HasBundleRecord("role/cutin/fixture")) << "given back with its last group";
  // Loaders are held per group, not per picture: both groups now show c_oth_a, yet there are two
  // loaders.
  EXPECT_EQ(cutins->LoaderCount(), 2);
}

TEST_F(CutInSceneTest, LeavingFadesOutAndDropsObjectRecordLoaderAndBundleCount) {
  ASSERT_TRUE(Play(Show("c-fix", 0, 0, kLayer, 0, "") + "\nHelper.Batch()"));
  engine::GameObject* obj = Obj("c_fix");
  ASSERT_NE(obj, nullptr);
  // Taken before the removal, because the pool may already hold parked objects; the check below
  // looks for one more than this.
  const std::size_t parked = Parked();

  Call("Helper.DelectRoleAction('c-fix', 0, 0.3, 0)");
  EXPECT_EQ(Pending(), (Texts{"TweenAction(RoleName:c_fix Alpha:0 Time:0.3 FuncName:13)"}));
  batches->ResetBatch();
  Call("Helper.DelectRoleAction('c-fix', 0, 0.3, 0)\nHelper.Batch()");
  module->StartAction();
  // Stops partway through the 0.3 second fade, to look at the state between the start of the
  // removal and its end.
  rt->RunFrames(3);
  ASSERT_NE(Obj("c_fix"), nullptr) << "still fading";
  EXPECT_GT(Picture(obj)->Alpha(), 0);
  EXPECT_LT(Picture(obj)->Alpha(), 1);
  // The record entry goes when the removal starts, while the object stays until the fade is over.
  // Code that looks at both must expect this gap.
  EXPECT_TRUE(Entry("c_fix").empty()) << "a save taken during the fade rebuilds the stage as it will end";
  ASSERT_TRUE(RunUntil([&] { return ListDone(); }, 60));

  EXPECT_FALSE(pool->isHasCutInObj("c_fix"));
  EXPECT_EQ(pool->GetCutInCount(), 0);
  EXPECT_EQ(Parked(), parked + 1) << "the object went back to the pool";
  // Uses the pointer kept from before, since Obj gives null once the group has left the pool's
  // list. The object itself is parked, not destroyed.
  EXPECT_EQ(Picture(obj)->GetTexture(), nullptr) << "parked without its picture";
  EXPECT_EQ(cutins->GetCutInArgs("c_fix"), nullptr);
  EXPECT_TRUE(ListOf("cutin").empty());
  EXPECT_EQ(cutins->BundleUsers("role/cutin/fixture"), 0);
  EXPECT_EQ(cutins->LoaderCount(), 0);
  EXPECT_FALSE(HasBundleRecord("role/cutin/fixture"));
}

TEST_F(CutInSceneTest, RemovalTextsForEveryGroupRemoveThemAll) {
  ASSERT_TRUE(Play(Show("c-fix", 0, 0, kLayer, 0, "") + "\n" + Show("c-oth", 10, 0, kOtherLayer, 0, "") +
                   "\nHelper.Batch()"));
  // Copies the removal texts into a plain list of strings, so they can be compared at once and
  // then queued one by one as tweens.
  const Texts texts = [&] {
    Texts t;
    for (const std::string& s : cutins->GetAllCutInArgs(0.25f)) t.push_back(s);
    return t;
  }();
  // These texts carry no Alpha, unlike the one DelectRoleAction queues; FuncName:13 removes the
  // group without it.
  EXPECT_EQ(texts, (Texts{"RoleName:c_fix Time:0.25 FuncName:13 Name:ROLE",
                          "RoleName:c_oth Time:0.25 FuncName:13 Name:ROLE"}));
  std::string body;
  for (const std::string& t : texts) body += Tween(t) + "\n";
  ASSERT_TRUE(Play(body + "Helper.Batch()"));
  EXPECT_EQ(pool->GetCutInCount(), 0);
  EXPECT_TRUE(cutins->AllCutInArgs().empty());
  EXPECT_TRUE(ListOf("cutin").empty());
  EXPECT_EQ(cutins->BundleUsers("role/cutin/fixture") + cutins->BundleUsers("role/cutin/other"), 0);
  EXPECT_EQ(cutins->LoaderCount(), 0);
}

// Guards against position drift over save and load. For c_fix the record holds -40 and the replay
// adds the lift once, giving 66 again; a record that held 66 would come back at 172, and one that
// kept posx:36 would shift x by another -64.
TEST_F(CutInSceneTest, AReplayedRecordPutsTheCutInBackWhereItWasWithoutOffsetsTwiceOrAnExtraLift) {
  ASSERT_TRUE(Play(Show("c-fix", 100, 50, kLayer, 0, "size:150 posx:36 posy:-68") + "\n" +
                   Show("c-oth", -100, -20, kLayer, 0, "posy:10") + "\nHelper.Batch()\n" +
                   Tween("RoleName:c_oth X:-250 Y:-60 Time:0.2 FuncName:12") + "\nHelper.Batch()"));
  struct Placed {
    engine::Vec3 pos, scale;
    int index;
    float alpha;
  };
  auto placed = [&](const std::string& group) {
    engine::GameObject* obj = Obj(group);
    // The lambda returns a value, so a fatal ASSERT can't be used in it. A missing object is
    // reported here and an empty Placed returned instead of reading through null.
    EXPECT_NE(obj, nullptr) << group;
    return obj ? Placed{obj->LocalPosition(), obj->LocalScale(), obj->SiblingIndex(), Picture(obj)->Alpha()}
               : Placed{};
  };
  const Placed fix = placed("c_fix"), oth = placed("c_oth");
  EXPECT_FLOAT_EQ(oth.pos.y, 46) << "moved to y -60, lifted like a placed cut-in";
  const Texts saved = record->GetCommandList();
  const Texts entries = ListOf("cutin");
  ASSERT_EQ(entries.size(), 2u);

  // What a load does: the stage and the record torn down, the saved list
  // turned back into commands that run in one batch.
  cutins->ClearAllCutIn();
  record->ClearCommand();
  ASSERT_EQ(pool->GetCutInCount(), 0);
  std::string body;
  // Keeps the cut-in steps of the plan and leaves out others, such as those for the layer order.
  // The Lua long brackets pass the record text through without escaping.
  for (const avg::SaveCommandReplayStep& step : avg::PlanSaveCommandReplay(saved))
    if (step.ClassName == "CutInShowAction")
      body += "Helper.ExecAction('" + step.ClassName + "', [[" + step.Text + "]])\n";
  ASSERT_TRUE(Play(body + "Helper.Batch()"));

  for (const auto& [group, before] : {std::pair{"c_fix", fix}, std::pair{"c_oth", oth}}) {
    SCOPED_TRACE(group);
    const Placed after = placed(group);
    EXPECT_FLOAT_EQ(after.pos.x, before.pos.x);
    EXPECT_FLOAT_EQ(after.pos.y, before.pos.y);
    EXPECT_FLOAT_EQ(after.scale.x, before.scale.x);
    EXPECT_EQ(after.index, before.index);
    EXPECT_FLOAT_EQ(after.alpha, before.alpha);
  }
  EXPECT_EQ(ListOf("cutin"), entries) << "the replay records the same texts";
}

TEST_F(CutInSceneTest, ASaveTakenDuringAMoveOrAFadeRebuildsWhereTheyEnd) {
  ASSERT_TRUE(Play(Show("c-fix", 0, 0, kLayer, 0, "size:120") + "\nHelper.Batch()"));
  // One command runs both tweens at once.
  Call(Tween("RoleName:c_fix X:200 Y:-30 Alpha:0.25 Time:1 FuncName:12|11") + "\nHelper.Batch()");
  module->StartAction();
  rt->RunFrames(6);
  engine::GameObject* obj = Obj("c_fix");
  ASSERT_NE(obj, nullptr);
  ASSERT_GT(obj->LocalPosition().x, 0);
  ASSERT_LT(obj->LocalPosition().x, 200) << "still moving";
  ASSERT_GT(Picture(obj)->Alpha(), 0.25f) << "still fading";
  // Saved in mid-tween on purpose. The list must already hold the end values, x 200, y -30 and
  // opacity 0.25, not those on screen at this frame.
  const Texts saved = record->GetCommandList();
  // Lets the tweens finish before the teardown, so the final entry can be compared with the one
  // the replay produces.
  ASSERT_TRUE(RunUntil([&] { return ListDone(); }, 90));
  const std::string ended = Entry("c_fix");

  cutins->ClearAllCutIn();
  record->ClearCommand();
  std::string body;
  for (const avg::SaveCommandReplayStep& step : avg::PlanSaveCommandReplay(saved))
    if (step.ClassName == "CutInShowAction") body += "Helper.ExecAction('CutInShowAction', [[" + step.Text + "]])\n";
  ASSERT_FALSE(body.empty());
  ASSERT_TRUE(Play(body + "Helper.Batch()"));
  obj = Obj("c_fix");
  ASSERT_NE(obj, nullptr);
  EXPECT_FLOAT_EQ(obj->LocalPosition().x, 200);
  EXPECT_FLOAT_EQ(obj->LocalPosition().y, 76);
  EXPECT_FLOAT_EQ(obj->LocalScale().x, 1.2f);
  EXPECT_FLOAT_EQ(Picture(obj)->Alpha(), 0.25f);
  EXPECT_EQ(Entry("c_fix"), ended) << "the record the moves and fades end with";
}

TEST_F(CutInSceneTest, ARecordIsListedAsACutInByItsFieldCountNotByItsNames) {
  ASSERT_TRUE(Play(Show("c-plain", 12, 0, kLayer, 0, "") + "\nHelper.Batch()"));
  // The entry is looked up by the row's group, vosh, not by its script name c_plain.
  const std::string text = Entry("vosh");
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.find("c_"), std::string::npos);
  EXPECT_EQ(ListOf("cutin"), (Texts{"cutin|" + text}));
  // The bundle path in the text begins with "role", which must not make it count as a role entry.
  EXPECT_TRUE(ListOf("role").empty());
}

TEST_F(CutInSceneTest, AFadeOnAnObjectWithoutItsPictureEndsAtOnceWithALog) {
  // GetCutInObj draws an object from the pool when the group has none, which is how this test gets
  // one without a show. Use isHasCutInObj first where a lookup must not create anything.
  engine::GameObject* bare = pool->GetCutInObj("c_bare");
  ASSERT_NE(bare, nullptr);
  engine::GameObject::DestroyImmediate(bare->FindChild("Role"));
  ASSERT_TRUE(Play(Tween("RoleName:c_bare Alpha:1 Time:5 FuncName:11") + "\nHelper.Batch()", 30))
      << "the story does not hang on it";
  EXPECT_GE(log->Count("has no \"Role\" picture"), 1);
}

TEST_F(CutInSceneTest, TweensForAGroupWithoutARecord) {
  const std::size_t parked = Parked();
  // A removal must not draw an object just to fade it out, and its 2 seconds must not hold up the
  // story either.
  ASSERT_TRUE(Play(Tween("RoleName:c_none Alpha:0 Time:2 FuncName:13") + "\nHelper.Batch()", 30));
  EXPECT_FALSE(pool->isHasCutInObj("c_none")) << "a removal touches nothing";
  EXPECT_EQ(Parked(), parked);
  EXPECT_GE(log->Count("no cut-in group \"c_none\""), 1);

  ASSERT_TRUE(Play(Tween("RoleName:c_empty Alpha:1 Time:0 FuncName:11") + "\n" +
                   Tween("RoleName:c_empty2 X:1 Y:2 Time:0 FuncName:12") + "\nHelper.Batch()"));
  EXPECT_TRUE(pool->isHasCutInObj("c_empty")) << "a fade draws an empty pooled object named after the group";
  EXPECT_TRUE(pool->isHasCutInObj("c_empty2"));
  EXPECT_EQ(Picture(pool->GetCutInObj("c_empty"))->GetTexture(), nullptr);
  EXPECT_TRUE(ListOf("cutin").empty()) << "and records nothing";
  // Objects drawn by tweens have no record entry, so the teardown has to go by the pool's own
  // objects to reach them too.
  cutins->ClearAllCutIn();
  EXPECT_EQ(pool->GetCutInCount(), 0);
}

TEST_F(CutInSceneTest, BadInputIsLoggedAndTheBatchGoesOn) {
  // An "=" inside a token or group name would shift the fields of the "="-separated record, so
  // such a show is refused before it is queued.
  Call(Show("c-nobody", 0, 0, kLayer, 0, "") + "\nHelper.ChangeEmotionAction('c-nobody', 0, '')\n" +
       Show("c-fix", 0, 0, kLayer, 0, "size:1=2") + "\n" + Show("c-bad", 0, 0, kLayer, 0, ""));
  EXPECT_TRUE(Pending().empty()) << "unknown names, '=' in the tokens and a row with '=' in its group queue nothing";
  EXPECT_GE(log->Count("holds \"=\""), 1);
  EXPECT_GE(log->Count("left out"), 1);
  batches->ResetBatch();

  // Three shows that pass the queue and fail when run: a missing bundle, a missing picture in a
  // bundle that exists, and a record with three fields instead of ten. The good cut-in comes last,
  // so its presence proves that none of them stopped the batch.
  ASSERT_TRUE(Play(Show("c-lost", 0, 0, kLayer, 0.2f, "") + "\n" + Show("c-nopic", 0, 0, kLayer, 0.2f, "") + "\n" +
                   "Helper.ExecAction('CutInShowAction', 'a=b=c')\n" + Show("c-fix", 5, 0, kLayer, 0.2f, "") +
                   "\nHelper.Batch()"));
  EXPECT_GE(log->Count("malformed cut-in record"), 1);
  EXPECT_GE(log->Count("\"c_not_there\" of bundle \"role/cutin/fixture\" did not load"), 1);
  EXPECT_GE(log->Count("\"c_lost_a\" of bundle \"role/cutin/missing\" did not load"), 1);
  EXPECT_TRUE(Entry("c_lost").empty());
  EXPECT_TRUE(Entry("c_nopic").empty());
  EXPECT_FALSE(HasBundleRecord("role/cutin/missing")) << "a bundle nothing shows is given back";
  ASSERT_NE(Obj("c_fix"), nullptr) << "the batch went on to the good cut-in";
  EXPECT_FLOAT_EQ(Picture(Obj("c_fix"))->Alpha(), 1);
  // c_nopic asked for the same bundle, but its failed load leaves no user behind; c_fix is the one
  // counted.
  EXPECT_EQ(cutins->BundleUsers("role/cutin/fixture"), 1);
  EXPECT_EQ(ListOf("cutin").size(), 1u);
}

TEST_F(CutInSceneTest, ClearAllReturnsEveryObjectAndReleasesEveryLoaderButLeavesTheRecord) {
  ASSERT_TRUE(Play(Show("c-fix", 0, 0, kLayer, 0, "") + "\n" + Show("c-oth", 0, 0, kLayer, 0, "") +
                   "\nHelper.Batch()"));
  ASSERT_EQ(pool->GetCutInCount(), 2);
  cutins->ClearAllCutIn();
  EXPECT_EQ(pool->GetCutInCount(), 0);
  EXPECT_TRUE(cutins->AllCutInArgs().empty());
  EXPECT_EQ(cutins->LoaderCount(), 0);
  EXPECT_EQ(cutins->BundleUsers("role/cutin/fixture") + cutins->BundleUsers("role/cutin/other"), 0);
  EXPECT_FALSE(HasBundleRecord("role/cutin/fixture"));
  EXPECT_FALSE(HasBundleRecord("role/cutin/other"));
  // A caller that wants an empty stage after a load must clear the record as well, as the replay
  // tests do.
  EXPECT_EQ(ListOf("cutin").size(), 2u) << "the teardowns reset the record themselves";
}

TEST_F(CutInSceneTest, TheDrawnStageShowsTheCutInWhereItStandsAtItsScale) {
  // Centre 106 above the middle of the stage: (640, 360 - 106) on screen;
  // the 200 x 100 picture at scale 1.5 and x offset -64 spans x 426..726.
  ASSERT_TRUE(Play(Show("c-fix", 0, 0, kLayer, 0, "size:150 posx:36") + "\nHelper.Batch()"));
  // Draws the placed cut-in, so that the pixels read below come from the finished stage.
  rt->RunFrames(1);
  engine::Painter& frame = display->Frame();
  const engine::Color centre = frame.ReadPixel(576, 254);
  // This point tells the scale: at 1.5 the picture covers x 426 to 726 and y 179 to 329, so (440,
  // 314) is inside, while at scale 1 it would end at x 476 and y 304 and miss it.
  const engine::Color inside = frame.ReadPixel(440, 254 + 60);
  const engine::Color outside = frame.ReadPixel(740, 254);
  // y 344 lies 15 pixels under the lower edge at 329.
  const engine::Color below = frame.ReadPixel(576, 254 + 90);
  EXPECT_TRUE(display->SaveScreenshot((std::filesystem::current_path() / "cutin_stage.png").string()));
  // The picture's colour #C03030 reads as about 0.75 red and 0.19 blue, so the limits of 0.6 and
  // 0.3 leave room for small drawing differences.
  EXPECT_GT(centre.r, 0.6f);
  EXPECT_LT(centre.b, 0.3f);
  EXPECT_GT(inside.r, 0.6f) << "scaled by 1.5: 150 wide on each side";
  EXPECT_LT(outside.r, 0.2f);
  EXPECT_LT(below.r, 0.2f);
}

}  // namespace
}  // namespace cutintest
