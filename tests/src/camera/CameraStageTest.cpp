// The cameras and shakes in the running main scene over the packed sample:
// the main camera pans and zooms the back canvas, the background camera
// moves and mirrors a background picture, the character camera moves one
// character, and the shakes move one node and put it back; each reaches
// the same end and the same record in every speed mode, and a record
// replayed puts the camera where it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "src/stage/camera/CameraManager.h"
#include "src/stage/camera/CameraSystem.h"
#include "src/stage/camera/MainCameraRecordAction.h"
#include "src/stage/camera/ShakeSystem.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/characters/RolePoolSystem.h"
#include "src/stage/pictures/BGActionArgs.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"
#include "tests/src/stage/StageFixture.h"

namespace cameratest {
namespace {

// One camera parameter command as a script writes it.
std::string Cam(int proc, int group, int item, int bank, const std::string& values) {
  // The values go last and may hold several pairs, such as "pointx:-96 admin:zub". The trailing
  // newline lets the commands be joined with + into one script body.
  return "Helper.ExecAction('CameraBatchTween', 'proc:" + std::to_string(proc) + " camgroup:" + std::to_string(group) +
         " camitemindex:" + std::to_string(item) + " bank:" + std::to_string(bank) + " " + values + "')\n";
}
std::string Shake(const char* axis, const std::string& values) {
  // The axis is part of the action's name, so a shake on both axes takes two of these with the
  // same values.
  return std::string("Helper.ExecAction('SetShake") + axis + "Action', '" + values + "')\n";
}
// The main camera's pan of x 100 and zoom to 200 percent over `count` frames.
std::string PanAndZoom(int count) {
  // The count comes last because it builds the tween from what the bank holds at that moment;
  // values sent after it would miss the tween.
  return Cam(4, 0, 0, 0, "pointx:100") + Cam(5, 0, 0, 0, "pointy:0") + Cam(7, 0, 0, 0, "zoomx:200") +
         Cam(8, 0, 0, 0, "zoomy:200") + Cam(14, 0, 0, 0, "msec:" + std::to_string(count));
}

// Shared helpers for the scene tests. The scripts here use camera group 0 for the stage, 1 for the
// background and 3 for a character.
class CameraStageTest : public stagetest::StageSceneTest {
 protected:
  // What the main camera moves.
  engine::GameObject* Canvas() const { return canvas->MainCameraTransf(); }
  avg::CameraManager* Cameras() const { return avg::GameEntry::CameraManager(); }
  avg::ShakeSystem* Shakes() const { return avg::GameEntry::GameSystem()->ShakeSystem(); }
  // A failed assertion leaves this helper but not the test that called it, so the test runs on
  // with the failure recorded.
  void ShowBackground() { ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.Batch()")); }
  // Looks the picture up by the current seed on every call, so it follows a newly shown
  // background; a pointer kept from earlier would not.
  engine::GameObject* Picture() const { return Backgrounds()->GetImgTransfByName(Backgrounds()->CurBGSeed); }
  // Frames the task list takes to end the function `body`.
  int FramesToPlay(const std::string& body) {
    // Loads the body, starts the list and counts frames until it is done. After 600 frames it
    // records a failure and still returns the count, so a stuck list shows up twice in tests that
    // bound the number.
    Call(body);
    module->StartAction();
    int frames = 0;
    EXPECT_TRUE(RunUntil([&] { return ListDone(); }, 600, &frames));
    return frames;
  }
};

// Follows one pan from its first movement to its end and checks when the record is written, how
// long the pan takes and where it stops.
TEST_F(CameraStageTest, TheMainCameraPansAndZoomsTheStageOverItsCountAndRecordsItsEndFromTheStart) {
  ShowBackground();
  ASSERT_EQ(Canvas()->LocalPosition().x, 0);
  Call(PanAndZoom(60) + "Helper.Batch()");
  EXPECT_TRUE(Pending().empty()) << "the camera tween went into the closed batch";
  module->StartAction();
  // Waits for the first movement, so the frames counted below leave out the steps the batch takes
  // before the camera starts.
  ASSERT_TRUE(RunUntil([&] { return Canvas()->LocalPosition().x < 0; }, 30));
  // The canvas has barely moved, yet the record already holds the end: the script's x of 100 with
  // its sign turned, and 200 percent as a scale of 2.
  EXPECT_EQ(ListOf("MainCamera"), (Texts{"MainCamera|posx:-100 posy:0 scalex:2 scaley:2"}));
  int frames = 0;
  float midway = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Frame 15 is half of the 30 that one second takes. The margin of 8 allows about two
        // frames either way, as each moves the canvas by 100 / 30 = 3.3.
        if (++frames == 15) midway = Canvas()->LocalPosition().x;
        return ListDone();
      },
      120));
  EXPECT_NEAR(midway, -50, 8) << "halfway through the second";
  EXPECT_GE(frames, 28);
  EXPECT_LE(frames, 36) << "one second at 30 frames a second, and the batch's own steps";
  EXPECT_NEAR(Canvas()->LocalPosition().x, -100, 1e-3);
  EXPECT_NEAR(Canvas()->LocalPosition().y, 0, 1e-3);
  EXPECT_NEAR(Canvas()->LocalScale().x, 2, 1e-5);
  EXPECT_NEAR(Canvas()->LocalScale().y, 2, 1e-5);
  EXPECT_EQ(Cameras()->DrawEventCount(), 0u) << "the tween left the draw event";
}

// Plays the same pan in normal speed and in a skip mode, and compares the two runs with each
// other.
TEST_F(CameraStageTest, InASkipModeTheSameEndAndRecordComeAtOnce) {
  ShowBackground();
  const int normal = FramesToPlay(PanAndZoom(60) + "Helper.Batch()");
  const Texts recordNormal = ListOf("MainCamera");
  // Copied by value, because the next background moves the canvas back before the skipped run
  // starts.
  const engine::Vec3 endNormal = Canvas()->LocalPosition();

  // Puts stage and record back to rest while still in normal speed, so the skipped run cannot pass
  // on what the first one left behind.
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.Batch()"));
  EXPECT_EQ(Canvas()->LocalPosition().x, 0) << "a new background puts the stage back";
  EXPECT_TRUE(ListOf("MainCamera").empty());
  SetSpeedMode(avg::ENUM_SPEEDMODE::SpeedForce);
  const int skipped = FramesToPlay(PanAndZoom(60) + "Helper.Batch()");
  EXPECT_LT(skipped, 8);
  EXPECT_GT(normal, skipped + 20);
  // Compared with the record of the normal run, so the two modes must agree to the last character.
  EXPECT_EQ(ListOf("MainCamera"), recordNormal);
  EXPECT_EQ(Canvas()->LocalPosition().x, endNormal.x);
  EXPECT_EQ(Canvas()->LocalScale().x, 2);
}

TEST_F(CameraStageTest, ACountOfThirtyTakesHalfASecond) {
  ShowBackground();
  // 30 counts at 60 per second are half a second, about 15 frames of the scene; the rest of the
  // range is room for the batch's own steps.
  const int frames = FramesToPlay(PanAndZoom(30) + "Helper.Batch()");
  EXPECT_GE(frames, 13);
  EXPECT_LE(frames, 21);
}

TEST_F(CameraStageTest, ASkipModeStartedMidPanEndsItWhereItWouldHaveEnded) {
  ShowBackground();
  Call(PanAndZoom(60) + "Helper.Batch()");
  module->StartAction();
  // Ten frames are well inside the 30 of the pan. The two assertions below prove that it is under
  // way, without which the switch would test nothing.
  rt->RunFrames(10);
  ASSERT_LT(Canvas()->LocalPosition().x, 0);
  ASSERT_GT(Canvas()->LocalPosition().x, -100);
  SetSpeedMode(avg::ENUM_SPEEDMODE::SpeedForce);
  // About 20 frames of the pan were still to come, so a limit of 6 shows that the switch ended it.
  ASSERT_TRUE(RunUntil([&] { return ListDone(); }, 6));
  // The jump must land on the pan's end, not freeze where the switch caught it.
  EXPECT_NEAR(Canvas()->LocalPosition().x, -100, 1e-4);
  EXPECT_NEAR(Canvas()->LocalScale().x, 2, 1e-5);
}

TEST_F(CameraStageTest, BanksDoNotCarryIntoTheNextBatch) {
  ShowBackground();
  // The first batch sets a point and a zoom but has no count; the count comes in the second batch,
  // when the bank has been emptied.
  Call(Cam(4, 0, 0, 0, "pointx:100") + Cam(7, 0, 0, 0, "zoomx:150") + "Helper.Batch()\n" + Cam(14, 0, 0, 0, "msec:30") +
       "Helper.Batch()");
  // Looks at banks 1 to 4; bank 0, which the count named, is let through whether it exists or not.
  for (const auto& [index, item] : Cameras()->MainCameraSystem()->Items())
    for (int bank = 0; bank < 5; ++bank) EXPECT_FALSE(item.HasParamter(bank) && bank != 0) << bank;
  ASSERT_TRUE(PlayToTheEnd());
  // Had the bank survived, the canvas would end at -100 with a scale of 1.5.
  EXPECT_EQ(Canvas()->LocalPosition().x, 0) << "the count found an empty bank";
  EXPECT_EQ(Canvas()->LocalScale().x, 1);
}

TEST_F(CameraStageTest, APanAlongOneAxisKeepsTheOtherAsItStandsInEveryMode) {
  ShowBackground();
  // Gives y a value that no command set, so a pan that wrote both axes would show up by pulling it
  // back to 0.
  Canvas()->SetLocalPosition({0, 30, 0});
  FramesToPlay(Cam(4, 0, 0, 0, "pointx:60") + Cam(14, 0, 0, 0, "msec:20") + "Helper.Batch()");
  EXPECT_NEAR(Canvas()->LocalPosition().x, -60, 1e-4);
  EXPECT_NEAR(Canvas()->LocalPosition().y, 30, 1e-4);
  // The record takes y from where the canvas stands, so a replay restores the 30 as well.
  EXPECT_EQ(ListOf("MainCamera"), (Texts{"MainCamera|posx:-60 posy:30 scalex:1 scaley:1"}));
  // Both axes go back to their start, or the second run would begin where the first one ended.
  Canvas()->SetLocalPosition({0, 30, 0});
  SetSpeedMode(avg::ENUM_SPEEDMODE::SpeedRead);
  FramesToPlay(Cam(4, 0, 0, 0, "pointx:60") + Cam(14, 0, 0, 0, "msec:20") + "Helper.Batch()");
  EXPECT_NEAR(Canvas()->LocalPosition().x, -60, 1e-4);
  EXPECT_NEAR(Canvas()->LocalPosition().y, 30, 1e-4);
}

// Takes a record from a real pan, feeds it back as a command, and then replays the rest placement.
TEST_F(CameraStageTest, TheRecordReplayedPutsTheStageBackOrClearsTheEntryAtRest) {
  ShowBackground();
  SetSpeedMode(avg::ENUM_SPEEDMODE::SpeedForce);
  FramesToPlay(PanAndZoom(60) + "Helper.Batch()");
  // Read before the canvas is reset, and copied, since it is both the replay's input and the
  // expected result.
  const std::string entry = ListOf("MainCamera").at(0);
  // Moves the stage away from the recorded placement, so the checks below can pass only if the
  // replay moved it there.
  canvas->ResetCanvasPlacement();
  // The entry reads name, bar, arguments; the action wants what follows the bar, so the name is
  // cut off.
  ASSERT_TRUE(Play("Helper.ExecAction('MainCameraRecordAction', '" + entry.substr(entry.find('|') + 1) +
                   "')\nHelper.Batch()"));
  EXPECT_EQ(Canvas()->LocalPosition().x, -100);
  EXPECT_EQ(Canvas()->LocalScale().y, 2);
  EXPECT_EQ(ListOf("MainCamera"), (Texts{entry}));
  // This placement is the rest state, so replaying it removes the entry and does not store a
  // record that changes nothing.
  ASSERT_TRUE(Play("Helper.ExecAction('MainCameraRecordAction', 'posx:0 posy:0 scalex:1 scaley:1')\nHelper.Batch()"));
  EXPECT_TRUE(ListOf("MainCamera").empty());
  EXPECT_EQ(Canvas()->LocalScale().x, 1);
}

TEST_F(CameraStageTest, BadCameraInputIsLoggedAndTheStoryGoesOn) {
  ShowBackground();
  // Mixes bad commands with one good point of 30 in bank 0. The bad ones are an unusable bank, an
  // unknown curve, a negative count and an unknown character; the good one must still take effect.
  const int frames = FramesToPlay(Cam(4, 0, 0, 7, "pointx:60") + Cam(14, 0, 0, 7, "msec:30") +
                                  Cam(13, 0, 0, 0, "pos:9") + Cam(4, 0, 0, 0, "pointx:30") +
                                  Cam(14, 0, 0, 0, "msec:-5") + Cam(14, 3, 0, 1, "msec:30 admin:nobody") +
                                  "Helper.Batch()");
  EXPECT_LT(frames, 40);
  // Two commands name bank 7, the point and the count, and each has to report it.
  EXPECT_GE(log->Count("bank 7 refused"), 2);
  EXPECT_EQ(log->Count("unknown curve 9"), 1);
  EXPECT_EQ(log->Count("a count of -5 frames"), 1);
  EXPECT_EQ(log->Count("\"nobody\" is neither a character nor a cut-in on stage"), 1);
  EXPECT_NEAR(Canvas()->LocalPosition().x, -30, 1e-4) << "the negative count ends at once";
}

TEST_F(CameraStageTest, TheBackgroundCameraMovesThePictureByItsTablePositionAndRewritesItsRecord) {
  ShowBackground();
  const int seed = Backgrounds()->CurBGSeed;
  ASSERT_NE(Picture(), nullptr);
  // Once the batch that showed it has started, the background shown last is
  // the camera's front item (0). The bank's point of 960 (a script's -960): a screen's width to the right.
  FramesToPlay(Cam(4, 1, 0, 0, "pointx:-960") + Cam(14, 1, 0, 0, "msec:30") + "Helper.Batch()");
  // The picture's own units are wider than the script's by 1280 / 960, so 960 in the bank lands at
  // 1280.
  EXPECT_NEAR(Picture()->LocalPosition().x, 1280, 1e-3);
  // The record is parsed back into its fields, so the check does not depend on how the text is
  // laid out.
  avg::BGActionArgs saved;
  ASSERT_TRUE(saved.StrToParam(BGRecord(seed)));
  EXPECT_EQ(saved.PosX, 1280);
  EXPECT_EQ(saved.RotateX, 1);
}

// A negative zoom is split up: its sign becomes a half turn about y and RotateX -1, its amount
// stays the size.
TEST_F(CameraStageTest, AZoomOfMinusOneMirrorsTheBackgroundAndIsSavedAsRotateXMinusOne) {
  ShowBackground();
  const int seed = Backgrounds()->CurBGSeed;
  // Taken before the zoom, to show that mirroring leaves the width as it was and does not make it
  // negative.
  const float width = Picture()->SizeDelta().x;
  SetSpeedMode(avg::ENUM_SPEEDMODE::SpeedForce);
  FramesToPlay(Cam(7, 1, 0, 0, "zoomx:-100") + Cam(14, 1, 0, 0, "msec:30") + "Helper.Batch()");
  EXPECT_EQ(Picture()->LocalEuler().y, -180);
  EXPECT_EQ(Picture()->SizeDelta().x, width);
  avg::BGActionArgs saved;
  ASSERT_TRUE(saved.StrToParam(BGRecord(seed)));
  EXPECT_EQ(saved.RotateX, -1);
  EXPECT_EQ(saved.Size, 1);
}

// A replay sizes the picture as the record's width and height times its
// size rate: both must come out as the picture stands when the zoom ended,
// also when the zoom differs across the axes.
TEST_F(CameraStageTest, TheBackgroundZoomsRecordThePicturesEndSizeOnBothAxes) {
  struct Case {
    const char* zoomx;
    const char* zoomy;
  };
  // The record has one size rate for both axes, so unequal zooms such as 70 by 80 fit only if
  // width or height takes up the difference.
  for (const Case& c : {Case{"70", "70"}, Case{"70", "80"}, Case{"120", "90"}}) {
    SCOPED_TRACE(std::string(c.zoomx) + " by " + c.zoomy);
    // Shown again on each pass, since the zoom before it changed the picture; the seed is read
    // afterwards for the same reason.
    ShowBackground();
    const int seed = Backgrounds()->CurBGSeed;
    FramesToPlay(Cam(7, 1, 0, 0, std::string("zoomx:") + c.zoomx) + Cam(8, 1, 0, 0, std::string("zoomy:") + c.zoomy) +
                 Cam(14, 1, 0, 0, "msec:20") + "Helper.Batch()");
    const engine::Vec2 size = Picture()->SizeDelta();
    avg::BGActionArgs saved;
    ASSERT_TRUE(saved.StrToParam(BGRecord(seed)));
    // Checks the product, because that is what a replay draws; how the record divides it between
    // width and rate is left open.
    EXPECT_NEAR(saved.Width * saved.Size, size.x, 0.01);
    EXPECT_NEAR(saved.Height * saved.Size, size.y, 0.01);
  }
}

TEST_F(CameraStageTest, ABackgroundShakeMovesThePictureAndEndsWhereItStarted) {
  ShowBackground();
  // A copy of the place before the shake, which the end is compared with exactly and not within a
  // tolerance.
  const engine::Vec3 home = Picture()->LocalPosition();
  // The key says sec, but the number is in milliseconds: 1500 is a second and a half, 45 frames
  // here.
  const std::string axis = "type:1 power:1 gear:4 range:5000 sec:1500 target:1 camitemindex:0 bank:0";
  // ShakeTween comes after both axes because it takes the settings that are waiting at that
  // moment.
  Call(Shake("X", axis) + Shake("Y", axis) + "Helper.ShakeTween(0)\nHelper.Batch()");
  module->StartAction();
  float furthest = 0;
  int frames = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        const engine::Vec3 p = Picture()->LocalPosition();
        // Keeps the largest distance seen over the whole run, as a single frame could catch the
        // picture near its centre.
        furthest = std::max(furthest, std::fabs(p.x - home.x));
        return ListDone();
      },
      200, &frames));
  EXPECT_GT(furthest, 1);
  EXPECT_LE(furthest, 10.001f) << "twice the amplitude of 5";
  EXPECT_GE(frames, 44) << "a second and a half";
  EXPECT_EQ(Picture()->LocalPosition().x, home.x);
  EXPECT_EQ(Picture()->LocalPosition().y, home.y);
  EXPECT_FALSE(Shakes()->IsStart());
}

// Interrupts a running shake and checks two things: the picture goes home, and the list learns
// that the shake's command is done.
TEST_F(CameraStageTest, ASkipModeSwitchedOnMidShakePutsThePictureBackAndCountsTheCommand) {
  ShowBackground();
  const engine::Vec3 home = Picture()->LocalPosition();
  const std::string axis = "type:1 power:1 gear:4 range:5000 sec:3000 target:1 camitemindex:0 bank:0";
  Call(Shake("X", axis) + Shake("Y", axis) + "Helper.ShakeTween(0)\nHelper.Batch()");
  module->StartAction();
  // Waits until the picture is away from home, so the return can be told from a picture that did
  // not move.
  ASSERT_TRUE(RunUntil([&] { return Picture()->LocalPosition().x != home.x; }, 30));
  // Changes the setting and calls ChangeSpeedMode directly. No frame runs before the next two
  // checks, so the picture must be back when that call returns.
  avg::GameEntry::GameDataManager()->GetgameMenuSetting()->isForce = true;
  avg::GameEntry::GameSystem()->AVGSpeedModeSystem()->ChangeSpeedMode();
  EXPECT_EQ(Picture()->LocalPosition().x, home.x);
  EXPECT_EQ(Picture()->LocalPosition().y, home.y);
  // The shake had three seconds to run, some 90 frames. If stopping it did not count the command
  // as finished, the list would wait on.
  EXPECT_TRUE(RunUntil([&] { return ListDone(); }, 10));
}

TEST_F(CameraStageTest, AShakeOfThreeGroupsPlaysEachAndEnds) {
  ShowBackground();
  std::string body;
  // Each bank gets both axes and becomes one group of the shake.
  for (int bank = 0; bank < 3; ++bank) {
    const std::string axis = "type:1 power:1 gear:4 range:3000 sec:200 target:1 camitemindex:0 bank:" + std::to_string(bank);
    body += Shake("X", axis) + Shake("Y", axis);
  }
  const engine::Vec3 home = Picture()->LocalPosition();
  const int frames = FramesToPlay(body + "Helper.ShakeTween(0)\nHelper.Batch()");
  // 200 milliseconds are 6 frames, and the groups play one after another, so three take 18; run
  // side by side they would be done in about 6.
  EXPECT_GE(frames, 18) << "three groups of a fifth of a second";
  EXPECT_LT(frames, 60);
  EXPECT_EQ(Picture()->LocalPosition().x, home.x);
}

TEST_F(CameraStageTest, ShakesThatCannotRunStillLetTheBatchEnd) {
  ShowBackground();
  // Two groups described at once: nothing shakes, the settings stay.
  const std::string bg = "type:1 power:1 gear:4 range:3000 sec:200 target:1 camitemindex:0 bank:0";
  const std::string main = "type:1 power:1 gear:4 range:3000 sec:200 target:0 camitemindex:0 bank:0";
  // Targets 1 and 0 both have complete settings when ShakeTween runs. The batch must end although
  // no shake is there to finish its command.
  EXPECT_LT(FramesToPlay(Shake("X", bg) + Shake("Y", bg) + Shake("X", main) + Shake("Y", main) +
                         "Helper.ShakeTween(0)\nHelper.Batch()"),
            16);
  EXPECT_TRUE(Shakes()->IsShake(1));
  EXPECT_TRUE(Shakes()->IsShake(0));
}

// A bank needs settings for both axes to shake. This one has y alone, so it is skipped, but unlike
// the case of two groups its settings are used up.
TEST_F(CameraStageTest, ABankWithOneAxisIsPassedOver) {
  ShowBackground();
  const engine::Vec3 home = Picture()->LocalPosition();
  const std::string bg = "type:1 power:1 gear:4 range:3000 sec:2000 target:1 camitemindex:0 bank:0";
  // The setting asks for two seconds, 60 frames, so an end within 12 shows that the shake did not
  // run.
  EXPECT_LT(FramesToPlay(Shake("Y", bg) + "Helper.ShakeTween(0)\nHelper.Batch()"), 12);
  EXPECT_FALSE(Shakes()->IsShake(1)) << "the shake took the settings";
  EXPECT_EQ(Picture()->LocalPosition().y, home.y);
}

// Puts the character zub on stage and gives the tests its record and its scene object, the two
// places a camera move has to leave in agreement.
class CharacterCameraTest : public CameraStageTest {
 protected:
  avg::RoleManager* Roles() const { return avg::GameEntry::RoleManager(); }
  engine::GameObject* Figure() const { return avg::GameEntry::GameSystem()->RolePoolSystem()->GetRoleObj("zub"); }
  void SetUp() override {
    CameraStageTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be asked
    // for here before the scene is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Play("Helper.CharaAppAll('zub-normal', { x = 0, y = 0, z = 0 }, 0, 0, 0, '')\nHelper.Batch()"));
    // Base and Figure use the record and the object without checking them, so both are required to
    // exist first.
    ASSERT_NE(Roles()->GetRoleArgs("zub"), nullptr);
    ASSERT_TRUE(avg::GameEntry::GameSystem()->RolePoolSystem()->isHasRoleObj("zub"));
  }
  // Puts the character's record at a known base.
  void Base(float posx, float offx, float posy, float offy) {
    // The record and the figure are set together, so that position plus offset is where the figure
    // stands. CamPosX and CamPosY are not touched, so a shift from an earlier run stays in the
    // record.
    avg::RoleEmoArgsPtr r = Roles()->GetRoleArgs("zub");
    r->PosX = posx;
    r->OffsetX = offx;
    r->PosY = posy;
    r->OffsetY = offy;
    Figure()->SetLocalPosition({posx + offx, posy + offy, 0});
    Figure()->SetLocalScale({1, 1, 0});
  }
};

TEST_F(CharacterCameraTest, APointShiftsTheCharacterFromItsBaseAndRecordsTheShift) {
  Base(100, 20, 0, 0);
  FramesToPlay(Cam(4, 3, 0, 0, "pointx:-96 admin:zub") + Cam(14, 3, 0, 0, "msec:30 admin:zub") + "Helper.Batch()");
  // The script's -96 is 96 in the bank and 128 on the stage, at the same 4 to 3 as the background.
  // Added to the base of 100 and its offset of 20 this gives 248; the record keeps the 128 alone.
  EXPECT_NEAR(Figure()->LocalPosition().x, 248, 1e-3);
  EXPECT_EQ(Roles()->GetRoleArgs("zub")->CamPosX, 128);
  EXPECT_NE(ListOf("role").at(0).find("=128="), std::string::npos) << ListOf("role").at(0);
}

// Raises the character by three amounts and checks both the figure and the shift recorded for it.
TEST_F(CharacterCameraTest, TheLiftIsLimitedByTheCharactersHeightAtItsZoom) {
  struct Case {
    const char* what;
    const char* values;
    float posy, endY, camY;
  };
  // The second row gives the scale: 272 lands at 360, and less the base of 40 the shift is 320. At
  // that rate 544 would reach 720, so the limit of 658 holds it. With a zoom of 150 the limit is
  // 1167, and 1000 still goes beyond it.
  const Case cases[] = {
      {"a full screen up stops at the limit", "pointy:544", 0, 658, 658},
      {"half a screen is allowed", "pointy:272", 40, 360, 320},
      {"a zoom of 150 raises the limit", "pointy:1000 zoomx:150 zoomy:150", 0, 1167, 1167},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts position and scale back for each row; a zoom left over from another row would move the
    // limit.
    Base(0, 0, c.posy, 0);
    std::string body;
    std::string values = c.values;
    // Splits the values at the spaces and makes one command of each, with admin added. The last
    // piece has no space after it, which sets at to npos and ends the loop.
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t next = values.find(' ', at);
      const std::string token = values.substr(at, next == std::string::npos ? std::string::npos : next - at);
      const std::string key = token.substr(0, token.find(':'));
      // The key chooses the proc. What is neither pointy nor zoomx is sent as zoomy, so a new key
      // in the table needs a case here.
      const int proc = key == "pointy" ? 5 : key == "zoomx" ? 7 : 8;
      body += Cam(proc, 3, 0, 0, token + " admin:zub");
      at = next == std::string::npos ? next : next + 1;
    }
    SetSpeedMode(avg::ENUM_SPEEDMODE::SpeedForce);
    FramesToPlay(body + Cam(14, 3, 0, 0, "msec:30 admin:zub") + "Helper.Batch()");
    // Back to normal speed, so that the next row is set up under the same conditions as the first.
    SetSpeedMode(avg::ENUM_SPEEDMODE::Normal);
    EXPECT_NEAR(Figure()->LocalPosition().y, c.endY, 1e-2);
    EXPECT_NEAR(Roles()->GetRoleArgs("zub")->CamPosY, c.camY, 1e-2);
  }
}

TEST_F(CharacterCameraTest, OneBitOfAPairEndsTheSameInEveryMode) {
  // The offsets are 0 here, so the expected x is 100 + 128 = 228.
  Base(100, 0, 50, 0);
  FramesToPlay(Cam(4, 3, 0, 0, "pointx:-96 admin:zub") + Cam(14, 3, 0, 0, "msec:20 admin:zub") + "Helper.Batch()");
  const engine::Vec3 normal = Figure()->LocalPosition();
  EXPECT_NEAR(normal.x, 228, 1e-3);
  EXPECT_NEAR(normal.y, 50, 1e-3) << "the axis without its bit stays where the figure stands";
  // The first run moved the figure and its record, so both go back to the base before the skipped
  // run.
  Base(100, 0, 50, 0);
  SetSpeedMode(avg::ENUM_SPEEDMODE::SpeedForce);
  FramesToPlay(Cam(4, 3, 0, 0, "pointx:-96 admin:zub") + Cam(14, 3, 0, 0, "msec:20 admin:zub") + "Helper.Batch()");
  // Compared with the normal run's own result, exactly, so a skip may not differ even by rounding.
  EXPECT_EQ(Figure()->LocalPosition().x, normal.x);
  EXPECT_EQ(Figure()->LocalPosition().y, normal.y);
}

// A zoom that changes nothing must not hold up the batch, yet its result still has to reach the
// record.
TEST_F(CharacterCameraTest, AZoomToTheCurrentScaleDoesNotAnimateAndIsRecordedAsTheSize) {
  Base(0, 0, 0, 0);
  // A count of 60 would take about 30 frames if it were animated, so the limit of 12 below tells
  // the two apart.
  const int frames = FramesToPlay(Cam(7, 3, 0, 0, "zoomx:100 admin:zub") + Cam(8, 3, 0, 0, "zoomy:100 admin:zub") +
                                  Cam(14, 3, 0, 0, "msec:60 admin:zub") + "Helper.Batch()");
  EXPECT_LT(frames, 12);
  EXPECT_EQ(Roles()->GetRoleArgs("zub")->Size, 1);
}

}  // namespace
}  // namespace cameratest
