// The camera's arithmetic on its own: the five easing curves and their
// jumps, the value records (eased values, rolls, shake waves), the power of
// two that holds a picture, how a bank's milliseconds and a shake's
// thousandths become seconds, and what each parameter command writes into
// its bank.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/stage/camera/CameraArgs.h"
#include "src/stage/camera/CameraBatchTween.h"
#include "src/stage/camera/CameraManager.h"
#include "src/stage/camera/CameraMove.h"
#include "src/stage/camera/CameraSystem.h"
#include "src/stage/camera/CameraTimeSystem.h"
#include "src/stage/camera/ShakeSystem.h"

namespace {

using avg::CameraTimeSystem;

// Runs SML_Calc through a table of curve types, then repeats the unit-range rows on SML_CalcRate
// with a much tighter tolerance.
TEST(CameraCurves, RatesAndJumpsFollowTheirCurves) {
  struct Case {
    const char* what;
    int type;
    float start, end, jump, t;  // t: elapsed time of a run of length 1
    float expected;
  };
  // The expected rates can be worked out by hand. At a quarter of the run Reduce gives 1 -
  // cos(22.5°) = 0.0761, Accele sin(22.5°) = 0.3827 and Ac_Reduce (1 - cos(45°)) / 2 = 0.1464. A
  // jump of 20 lifts the midpoint from 50 to 70; Ac_Reduce then eases its first half towards 70,
  // so at a quarter it stands at 70 * 0.2929 = 20.5.
  const Case cases[] = {
      {"Normal 1/4", 0, 0, 1, 0, 0.25f, 0.25f},      {"Normal 1/2", 0, 0, 1, 0, 0.5f, 0.5f},
      {"Normal 3/4", 0, 0, 1, 0, 0.75f, 0.75f},      {"Reduce 1/4", 1, 0, 1, 0, 0.25f, 0.0761f},
      {"Reduce 1/2", 1, 0, 1, 0, 0.5f, 0.2929f},     {"Reduce 3/4", 1, 0, 1, 0, 0.75f, 0.6173f},
      {"Accele 1/4", 2, 0, 1, 0, 0.25f, 0.3827f},    {"Accele 1/2", 2, 0, 1, 0, 0.5f, 0.7071f},
      {"Accele 3/4", 2, 0, 1, 0, 0.75f, 0.9239f},    {"Ac_Reduce 1/4", 3, 0, 1, 0, 0.25f, 0.1464f},
      {"Ac_Reduce 1/2", 3, 0, 1, 0, 0.5f, 0.5f},     {"Ac_Reduce 3/4", 3, 0, 1, 0, 0.75f, 0.8536f},
      {"Re_Accele 1/4", 4, 0, 1, 0, 0.25f, 0.3536f}, {"Re_Accele 1/2", 4, 0, 1, 0, 0.5f, 0.5f},
      {"Re_Accele 3/4", 4, 0, 1, 0, 0.75f, 0.6464f},
      // jumps: an arc on the plain curves, a raised midpoint on the split ones
      {"Normal jump at half", 0, 0, 100, 20, 0.5f, 70},
      {"Normal jump at the end", 0, 0, 100, 20, 1, 100},
      {"Ac_Reduce jump at half", 3, 0, 100, 20, 0.5f, 70},
      {"Ac_Reduce jump at a quarter", 3, 0, 100, 20, 0.25f, 20.5f},
      // the ends of a run
      {"elapsed 0", 2, 5, 9, 0, 0, 5},
      {"elapsed below 0", 2, 5, 9, 0, -1, 5},
      {"elapsed past the end", 2, 5, 9, 0, 3, 9},
      {"unknown curve holds the start", 7, 5, 9, 0, 0.9f, 5},
      {"unknown curve ends at the end", 7, 5, 9, 0, 1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tolerance of 0.05 suits the rows that run to 100, but is too coarse to tell some
    // neighbouring curves apart on a range of 0 to 1.
    EXPECT_NEAR(CameraTimeSystem::SML_Calc(c.type, c.start, c.end, c.t, 1, c.jump), c.expected, 0.05f);
    // With a start of 0 and an end of 1 the value is the rate itself, so the same expected number
    // serves both functions.
    if (c.start == 0 && c.end == 1) {
      EXPECT_NEAR(CameraTimeSystem::SML_CalcRate(c.type, c.t, 1), c.expected, 0.0001f);
    }
  }
  // The length is zero here, so a rate computed as elapsed over length would divide by zero; the
  // end value 8 has to come back instead.
  EXPECT_EQ(CameraTimeSystem::SML_Calc(1, 3, 8, 0, 0, 0), 8) << "a run of no length is at its end";
}

// The limit is tested before a step is added, not after. A counter at 9999 may therefore step past
// it to 10001, and from there it stands still.
TEST(CameraCurves, TheCounterStopsBeyondTenThousand) {
  avg::CameraTimeArgs far;
  // The fourth argument is where the counter starts, here already beyond the limit, so the step
  // below must leave it unchanged.
  far.Init(0, 0, 1, 10000.5f, 20000, 0);
  far.AddFrame(1);
  EXPECT_EQ(far.FrameNow, 10000.5f);
  avg::CameraTimeArgs near;
  near.Init(0, 0, 1, 9999, 20000, 0);
  near.AddFrame(2);
  EXPECT_EQ(near.FrameNow, 10001);
  near.AddFrame(2);
  EXPECT_EQ(near.FrameNow, 10001);
}

// Checks the value records one at a time by feeding elapsed seconds to Exec, without a camera or a
// scene.
TEST(CameraValues, EasedValuesRollsAndShakeWaves) {
  avg::AdvCameraMoveArgs move;
  // Runs from 0 to 10 in 2 seconds on the plain curve, so one second gives 5 and the second one
  // finishes the run.
  move.SetTime(0, 0, 10, 2);
  EXPECT_EQ(move.GetNow(), 0);
  EXPECT_NEAR(move.Exec(1), 5, 1e-5);
  EXPECT_TRUE(move.IsExec());
  move.Exec(1);
  EXPECT_FALSE(move.IsExec());
  move.SetTime(0, 3, 7, 0);
  EXPECT_EQ(move.GetNow(), 7) << "no duration: at the end at once";
  EXPECT_FALSE(move.IsExec());

  struct Roll {
    float turns, degrees;
  };
  // Now counts turns, and whole turns drop out: 2.25 leaves a quarter, 90 degrees. Exactly one
  // turn reads 360 and not 0, and a negative part keeps its sign.
  for (Roll r : {Roll{2.25f, 90}, Roll{1.0f, 360}, Roll{-0.25f, -90}}) {
    avg::AdvCameraRollArgs roll;
    roll.Now = r.turns;
    EXPECT_NEAR(roll.GetRot(), r.degrees, 1e-3) << r.turns;
  }
  avg::AdvCameraRollArgs endless;
  endless.Init(0);
  endless.SetTime(0, 0, 0, -1, 1, 2.0f);  // a turn every 2 s
  EXPECT_NEAR(endless.Exec(0.5f), 90, 1e-3);
  avg::AdvCameraRollArgs back;
  back.Init(0);
  // Differs from the roll above in the sign of the fifth argument, which turns the direction: half
  // a second of a two-second turn is 90 degrees the other way.
  back.SetTime(0, 0, 0, -1, -1, 2.0f);
  EXPECT_NEAR(back.Exec(0.5f), -90, 1e-3);

  avg::AdvCameraShakeArgs wave;
  wave.Init();
  // Count 2 is half of Gear 4, and halfway through its period the wave stands at its full Power on
  // the negative side, so 3 gives -3.
  wave.Gear = 4;
  wave.Power = 3;
  wave.Count = 2;
  EXPECT_NEAR(wave.Calc(), -3, 1e-5);
  wave.Gear = 0;
  EXPECT_EQ(wave.Calc(), 0) << "no gear, a still shake";

  avg::AdvCameraShakeArgs random;
  // The values are random, so the test can hold them only to a bound: the strength of 2 passed
  // here, on either side of zero.
  random.Set(static_cast<int>(avg::ENUM_ADV_CAMERA_SHAKE_TYPE::Random), 4, 2, 1, 1, 1);
  for (int i = 0; i < 50; ++i) {
    const float v = random.Exec(0.01f);
    EXPECT_LE(std::fabs(v), 2.0f);
  }
  // One long step carries the shake past its envelope; the stillness is checked on the step after
  // it.
  random.Exec(5);
  EXPECT_EQ(random.Exec(0.01f), 0) << "after its envelope a shake that ends is still";
}

TEST(CameraValues, TheTextureSizeIsTheSmallestPowerOfTwoThatHoldsThePicture) {
  struct Case {
    float size;
    int texture;
  };
  // Exact powers stay as they are, and one more doubles them: 256 gives 256, 257 gives 512. Zero
  // and negative sizes give 1. The result is capped at 4096, so a picture of 5000 gets a texture
  // smaller than itself.
  for (Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{3, 4}, Case{200, 256}, Case{256, 256}, Case{257, 512},
                 Case{1024, 1024}, Case{1025, 2048}, Case{1280, 2048}, Case{2049, 4096}, Case{5000, 4096}})
    EXPECT_EQ(avg::GetMaxQuadraticNum(c.size), c.texture) << c.size;
}

// Every duration a camera value runs for is in seconds, whatever unit its
// command gave it in.
TEST(CameraValues, EachKindOfDurationBecomesSeconds) {
  avg::CameraParamter bank;
  bank.Initialize();
  bank.SetPointX(100, 0);
  bank.SetAngle(90, 0, 1, 0);
  bank.SetShakeX(1, 1, 4, 5000, 0);
  bank.SetShakeY(1, 1, 4, 5000, 0);
  // The flags say which values of the bank take part in a move. The setters are called on the bank
  // directly here, so the test raises the flags itself.
  bank._cameraFlag.OnPointX();
  bank._cameraFlag.OnAngle();
  bank._cameraFlag.OnShakeX();
  bank._cameraFlag.OnShakeY();
  // One count sets the length of the points and of the shakes, but in different units: 60 frames
  // become 1000 milliseconds for PointX and 1 second for ShakeX.
  bank.SetCount(60);  // frames at 60 per second
  EXPECT_EQ(bank.PointX.Msec, 1000);
  EXPECT_EQ(bank.Shake.ShakeX.Sec, 1);
  avg::CameraMove move;
  // The setup has to divide the milliseconds by 1000 and take the shake's seconds as they are.
  // Dividing both would leave the shake a thousandth of its length.
  avg::SetupCameraMove(bank, move);
  EXPECT_NEAR(move.PointX.TimeArgs.FrameEnd, 1, 1e-6) << "a move's milliseconds";
  EXPECT_NEAR(move.RotZ.MoveArgs.TimeArgs.FrameEnd, 1, 1e-6) << "a roll's milliseconds";
  EXPECT_NEAR(move.ShakeX.TimeArgs.FrameEnd, 1, 1e-6) << "a shake's count";
  EXPECT_EQ(move.ShakeX.Power, 5) << "a range in thousandths";

  avg::ShakeParamter set;
  // Here the last argument gives the length directly, 1500 milliseconds stored as 1.5 seconds,
  // with no frame count involved.
  avg::ShakeSystem::SetShakeParam(set, 1, 1, 4, 5000, 1500);
  EXPECT_EQ(set.Range, 5);
  EXPECT_NEAR(set.Sec, 1.5f, 1e-6) << "a set-shake's milliseconds";

  avg::CameraParamter counted;
  // No flag is raised and no value was set, yet the count still reaches the zoom and the shake: it
  // writes lengths whether or not a value is in use.
  counted.SetCount(30);
  EXPECT_EQ(counted.ZoomX.Msec, 500);
  EXPECT_NEAR(counted.Shake.ShakeY.Sec, 0.5f, 1e-6);
  // A second count replaces the first. One frame is 16.67 milliseconds, and the fraction is cut
  // off, not rounded.
  counted.SetCount(1);
  EXPECT_EQ(counted.Color.Msec, 16);
}

// Steps a move by hand until it reports its end, then reads both the value that ran and values
// whose flags were not raised.
TEST(CameraValues, AMoveRunsForItsLongestValueAndDrawsWhatItHasNotStartedAtRest) {
  avg::CameraParamter bank;
  bank.ZoomX.Num = 150;
  bank._cameraFlag.OnZoomX();
  bank.SetCount(60);
  avg::CameraMove move;
  avg::SetupCameraMove(bank, move);
  int steps = 0;
  // The cap of 100 keeps a move that fails to end from hanging the test; the exact count below
  // then reports it.
  while (move.IsExec() && steps < 100) {
    move.Update();
    move.Exec(1.0f / 30);
    ++steps;
  }
  // A count of 60 is one second, and steps of a thirtieth make that exactly 30.
  EXPECT_EQ(steps, 30);
  EXPECT_NEAR(move.GetZoomX(), 1.5f, 1e-5);
  // Values without a flag read as their rest state, 1 for a zoom and 0 for a point, so a caller
  // can apply them without asking first.
  EXPECT_EQ(move.GetZoomY(), 1);
  EXPECT_EQ(move.GetPointX(), 0);

  avg::CameraParamter none;
  avg::CameraMove still;
  avg::SetupCameraMove(none, still);
  EXPECT_FALSE(still.IsExec()) << "a bank without flags ends in its first step";
}

TEST(CameraValues, ShakeSettingsBecomeRunningAxes) {
  // Varies power and range and keeps type 1, gear 4 and one second fixed. The setting's power
  // picks a way of running, while Power on the converted axis is the amplitude, taken from the
  // range: 5000 gives 5.
  auto convert = [](int power, int range) {
    avg::ShakeParamter p;
    avg::ShakeSystem::SetShakeParam(p, 1, power, 4, range, 1000);
    return avg::ShakeSystem::ConvertShakeArgs(p);
  };
  const avg::ShakeArgs fixed = convert(1, 5000);
  EXPECT_EQ(fixed.Power, 5);
  EXPECT_FALSE(fixed.Never);
  EXPECT_EQ(fixed.TimeArgs.Start, 1);
  // Power 2 starts its envelope at 0, where power 1 starts at 1, and it is the one that sets
  // Never.
  const avg::ShakeArgs up = convert(2, 5000);
  EXPECT_TRUE(up.Never);
  EXPECT_EQ(up.TimeArgs.Start, 0);
  // Half of the one second has passed when IsExec is asked, so a still axis keeps its place in
  // time and does not end early.
  avg::ShakeArgs down = convert(3, 5000);
  EXPECT_EQ(down.Type, 0) << "power Down holds the axis still";
  EXPECT_EQ(down.Exec(0.5f), 0);
  EXPECT_TRUE(down.IsExec()) << "for its seconds";
}

// The parameter commands on a camera manager of their own (no story runs,
// so a count's tween has nowhere to go and only its bank is looked at).
class CameraBankTest : public ::testing::Test {
 protected:
  // Fetched anew for each test, because TearDown disposes of the modules.
  avg::CameraManager& cameras = *avg::GameFrameEntry::GetModule<avg::CameraManager>();
  avg::ShakeSystem shakes;
  // Command hands over nothing but text, so the code behind it has to find the managers through
  // the registry; both must be registered before the first command.
  void SetUp() override {
    avg::GameRegistry::Register(&cameras);
    avg::GameRegistry::Register(&shakes);
  }
  // The shake system is a member of the fixture and is destroyed after this returns, so the
  // registry must give up its address here. Both pointers are withdrawn before the modules are
  // disposed of.
  void TearDown() override {
    avg::GameRegistry::Unregister(&cameras);
    avg::GameRegistry::Unregister(&shakes);
    avg::GameFrameEntry::OnDispose();
  }
  // Asking for a bank that does not exist yet yields a fresh one, so presence has to be checked
  // with HasParamter before this is called. The pointers are not checked: a group without a camera
  // system, such as 2, must not be passed.
  avg::CameraParamter& Bank(int group = 0, int item = 0, int bank = 0) {
    return *cameras.GetCameraSystem(group)->GetCamItem(item)->GetParamter(bank);
  }
  // The command takes effect while the object is constructed, so the object itself can be dropped
  // at once.
  static void Command(const std::string& text) { avg::CameraBatchTween made(text); }
};

// Sends one command per row and compares the value it wrote and the complete flag word of bank 0.
TEST_F(CameraBankTest, EachProcWritesItsValueAndFlag) {
  struct Case {
    const char* text;
    // Returns one float per row, so rows that check two fields combine them: a range of 5 and 1.5
    // seconds read as 6.5, patterns 2 and 3 as 23.
    float (*read)(const avg::CameraParamter&);
    float expected;
    int flag;
  };
  // The x values change sign on their way into the bank and the y values do not. A negative angle
  // is brought into 0 to 360, so -90 becomes 270, while 450 stays. Zooms round to the nearest
  // whole number and halves go to the even one: 150.5 gives 150, 151.5 gives 152. A colour that
  // cannot be read leaves the flag down, and lap shares the angle's flag.
  const Case cases[] = {
      {"proc:2 posx:100", [](const avg::CameraParamter& b) { return b.PosX.Num; }, -100, 1},
      {"proc:3 posy:100", [](const avg::CameraParamter& b) { return b.PosY.Num; }, 100, 2},
      {"proc:4 pointx:100", [](const avg::CameraParamter& b) { return b.PointX.Num; }, -100, 4},
      {"proc:5 pointy:-7", [](const avg::CameraParamter& b) { return b.PointY.Num; }, -7, 8},
      {"proc:6 angle:-90", [](const avg::CameraParamter& b) { return b.Angle.Rot; }, 270, 16},
      {"proc:6 angle:-720", [](const avg::CameraParamter& b) { return b.Angle.Rot; }, 0, 16},
      {"proc:6 angle:450", [](const avg::CameraParamter& b) { return b.Angle.Rot; }, 450, 16},
      {"proc:7 zoomx:150.6", [](const avg::CameraParamter& b) { return b.ZoomX.Num; }, 151, 32},
      {"proc:7 zoomx:150.5", [](const avg::CameraParamter& b) { return b.ZoomX.Num; }, 150, 32},
      {"proc:8 zoomy:151.5", [](const avg::CameraParamter& b) { return b.ZoomY.Num; }, 152, 64},
      {"proc:9 rgb:#FF8000", [](const avg::CameraParamter& b) { return b.Color.G; }, 128, 128},
      {"proc:9 rgb:#FF8000", [](const avg::CameraParamter& b) { return b.Color.R + b.Color.B; }, 255, 128},
      {"proc:9 rgb:orange", [](const avg::CameraParamter& b) { return b.Color.R; }, 255, 0},
      {"proc:10 lap:3", [](const avg::CameraParamter& b) { return b.Angle.RollLap; }, 3, 16},
      {"proc:11 shaketype:2 power:1 gear:4 range:5000 msec:1500",
       [](const avg::CameraParamter& b) { return b.Shake.ShakeX.Range + b.Shake.ShakeX.Sec; }, 6.5f, 512},
      {"proc:12 shaketype:1 power:3 gear:6 range:2000 msec:500",
       [](const avg::CameraParamter& b) { return static_cast<float>(b.Shake.ShakeY.Power); }, 3, 1024},
      {"proc:13 pos:2 anglepattern:1 zoom:3 color:4",
       [](const avg::CameraParamter& b) { return static_cast<float>(b.PointY.Pattern * 10 + b.ZoomY.Pattern); }, 23, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Flags add up within a bank, and the check below compares the whole word, so each row needs
    // an empty bank.
    cameras.ClearCameraTweenList();
    Command(std::string("camgroup:0 camitemindex:0 bank:0 ") + c.text);
    EXPECT_NEAR(c.read(Bank()), c.expected, 1e-4);
    EXPECT_EQ(Bank()._cameraFlag._flag, c.flag);
  }
}

TEST_F(CameraBankTest, BanksAreIndependentAndEmptiedWhenTheBatchForms) {
  Command("proc:4 camgroup:0 camitemindex:0 bank:0 pointx:10");
  Command("proc:4 camgroup:0 camitemindex:0 bank:1 pointx:20");
  // Aimed at bank 1 after its point was set, to show that a pattern neither raises a flag of its
  // own nor clears the point's.
  Command("proc:13 camgroup:0 camitemindex:0 bank:1 pos:2");
  EXPECT_EQ(Bank(0, 0, 0).PointX.Num, -10);
  EXPECT_EQ(Bank(0, 0, 1).PointX.Num, -20);
  EXPECT_EQ(Bank(0, 0, 1)._cameraFlag._flag, 4) << "a pattern leaves the flag";
  cameras.ClearCameraTweenList();
  // Has to come before a read of bank 0 through Bank, which would create the bank being asked
  // about.
  EXPECT_FALSE(cameras.GetCameraSystem(0)->GetCamItem(0)->HasParamter(0));
  EXPECT_EQ(Bank(0, 0, 1)._cameraFlag._flag, 0) << "a fresh bank";
  // An untouched zoom is 100 percent, not 0.
  EXPECT_EQ(Bank(0, 0, 1).ZoomX.Num, 100);
}

TEST_F(CameraBankTest, BadBanksAndGroupsAreRefusedAndTheRestGoesOn) {
  // The valid banks are 0 to 4, so -1 and 5 are the nearest numbers outside on either side.
  for (const char* bank : {"bank:-1", "bank:5", "bank:99"}) {
    SCOPED_TRACE(bank);
    Command(std::string("proc:4 camgroup:0 camitemindex:0 pointx:10 ") + bank);
    // Passes if no camera item was made, or if the first one has no bank 0: a refused number must
    // not fall back to bank 0.
    EXPECT_TRUE(cameras.GetCameraSystem(0)->Items().empty() ||
                !cameras.GetCameraSystem(0)->Items().begin()->second.HasParamter(0));
  }
  Command("proc:4 camgroup:2 camitemindex:0 bank:0 pointx:10");  // CHARA_ALL has no camera
  Command("proc:4 camgroup:77 camitemindex:0 bank:0 pointx:10");
  EXPECT_EQ(cameras.GetCameraSystem(2), nullptr);
  // The last number is the bank. Both bad banks are aimed at group 1, which must end up with no
  // settings.
  shakes.SetShakeParamX(1, 1, 4, 5000, 1000, 1, 1, 5, "");
  shakes.SetShakeParamX(1, 1, 4, 5000, 1000, 1, 1, -1, "");
  EXPECT_FALSE(shakes.IsShake(1)) << "no shake table for refused banks";
}

TEST_F(CameraBankTest, ACountForAGroupWithShakeSettingsSetsTheShakesLength) {
  // Both axes start at 1500 milliseconds, so the half second found at the end can only come from
  // the count.
  shakes.SetShakeParamX(1, 1, 4, 5000, 1500, 1, 1, 0, "");
  shakes.SetShakeParamY(1, 1, 4, 5000, 1500, 1, 1, 0, "");
  // The same proc 14 times a camera tween elsewhere. Because group 1 has shake settings waiting,
  // its 30 frames go to the shake, as half a second.
  Command("proc:14 camgroup:1 camitemindex:1 bank:0 msec:30");
  EXPECT_FALSE(Bank(1, 1, 0)._cameraFlag._flag) << "nothing was written into the camera bank";
  EXPECT_EQ(Bank(1, 1, 0).PointX.Msec, 0) << "no camera tween was made from it";
  // Setup hands over the settings and empties the table in one go, so a second call would not find
  // them again.
  const avg::ShakeTweenArgs shake = shakes.Setup();
  ASSERT_EQ(shake.ShakeArgsList.size(), 1u);
  EXPECT_NEAR(shake.ShakeArgsList[0].ShakeArgX.TimeArgs.FrameEnd, 0.5f, 1e-6);
  EXPECT_FALSE(shakes.IsShake(1)) << "the shake took its settings";
}

}  // namespace
