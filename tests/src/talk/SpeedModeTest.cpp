// The advance modes: the player's switches, the pause around a choice, the
// typing time and the wait after a line, and the badge that follows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/story/runner/ENUM_SPEEDMODE.h"
#include "src/story/talk/UISpeedMode.h"
#include "tests/src/talk/TalkFixture.h"

namespace talktest {
namespace {

using avg::ENUM_SPEEDMODE;

// Each case gives a mode, a text length and a speed setting, with the wait in seconds that must
// follow. In automatic mode the wait grows with the length and shrinks as the setting rises: (6 -
// 3) * (50 * 0.012 + 0.1) is 2.1, and an empty text still waits 3 * 0.1, or 0.3. The force case at
// 20 waits 0.01 s, the read case at 21 waits nothing, and normal has no wait.
TEST_F(TalkTest, WaitAfterALineFollowsTheModeAndItsSetting) {
  struct Case {
    ENUM_SPEEDMODE mode;
    int length;
    float speedSetting;
    float wait;
  } cases[] = {
      {ENUM_SPEEDMODE::Auto, 50, 3, 2.1f},       {ENUM_SPEEDMODE::Auto, 0, 3, 0.3f},
      {ENUM_SPEEDMODE::SpeedForce, 9, 20, 0.01f}, {ENUM_SPEEDMODE::SpeedRead, 9, 21, 0.0f},
      {ENUM_SPEEDMODE::Normal, 50, 3, 0.0f},
  };
  for (const Case& c : cases) {
    // All three settings get the case's value, so the expected wait holds whichever of them the
    // mode reads.
    settings->AutoModeSpeed = settings->ForceModeSpeed = settings->ReadModeSpeed = c.speedSetting;
    modes->SetCurSpeedMode(c.mode);
    modes->SetTextLength(c.length);
    EXPECT_NEAR(modes->GetCurWaitValue(), c.wait, 1e-5f) << static_cast<int>(c.mode) << " length " << c.length;
  }
  // The typing time is length divided by text speed, so 60 / 30 gives 2 s; the fixture sets the
  // speed of 30.
  modes->SetTextLength(60);
  EXPECT_FLOAT_EQ(modes->GetCurSpeedValue(), 2.0f) << "60 characters at text speed 30";
}

// One run of switches in which each step starts from the mode the last one left, so the order of
// the blocks matters: read, automatic, force, then normal.
TEST_F(TalkTest, SwitchesSetTheModeAndTheBadge) {
  settings->isForce = false;
  settings->isRead = true;
  modes->ChangeSpeedMode();
  EXPECT_EQ(modes->CurSpeedMode(), ENUM_SPEEDMODE::SpeedRead);
  EXPECT_TRUE(modes->IsSkipping());
  EXPECT_TRUE(modes->IsBadgeShown());
  modes->ChangeAutoMode();
  EXPECT_EQ(modes->CurSpeedMode(), ENUM_SPEEDMODE::Auto) << "automatic also from a skip mode";
  EXPECT_FALSE(modes->IsSkipping());

  int shakesStopped = 0;
  modes->StopShakeHandle = [&] { ++shakesStopped; };
  // isRead is still on from above, so this also shows that force wins when both settings are on.
  settings->isForce = true;
  modes->ChangeSpeedMode();
  EXPECT_EQ(modes->CurSpeedMode(), ENUM_SPEEDMODE::SpeedForce);
  EXPECT_EQ(shakesStopped, 1);
  // With force off and read on, a fresh switch would choose SpeedRead. Staying on SpeedForce shows
  // that the call is ignored while a skip mode runs, and the shake handler is not called again
  // either.
  settings->isForce = false;
  modes->ChangeSpeedMode();
  EXPECT_EQ(modes->CurSpeedMode(), ENUM_SPEEDMODE::SpeedForce) << "already skipping: nothing changes";
  EXPECT_EQ(shakesStopped, 1);

  int resumed = 0;
  auto id = modes->AddResumeSpeedModelEvent([&] { ++resumed; });
  EXPECT_FALSE(modes->IsResumeSpeedModeHandleEmpty());
  modes->ChangeNormalMode(false);  // the badge's tap
  EXPECT_EQ(modes->CurSpeedMode(), ENUM_SPEEDMODE::Normal);
  EXPECT_FALSE(modes->IsBadgeShown());
  EXPECT_EQ(resumed, 1);
  // The mode is normal already, yet the handlers run again: they fire on each such call, not just
  // on a change of mode.
  modes->ChangeNormalMode(false);
  EXPECT_EQ(resumed, 2) << "the handlers stay registered";
  modes->RemoveResumeSpeedModelEvent(id);
  EXPECT_TRUE(modes->IsResumeSpeedModeHandleEmpty());
}

TEST_F(TalkTest, ASkipWithNeitherSettingOnIsALoggedErrorAndChangesNothing) {
  testsupport::LogCapture log;
  settings->isForce = settings->isRead = false;
  modes->ChangeSpeedMode();
  EXPECT_EQ(modes->CurSpeedMode(), ENUM_SPEEDMODE::Normal);
  EXPECT_FALSE(modes->IsBadgeShown());
  EXPECT_EQ(log.Count("SpeedModeChange Error."), 1);
}

// Each case runs the whole cycle on the same mode system: set a mode, pause, try a switch, perhaps
// press back, resume. The mode reads as normal during the pause, while the one to return to is
// remembered apart from it.
TEST_F(TalkTest, PauseAndResumeAroundAChoice) {
  struct Case {
    const char* what;
    ENUM_SPEEDMODE before;
    bool stopsAfterPause;
    bool backKeyDuringPause;
    ENUM_SPEEDMODE after;
  } cases[] = {
      {"auto resumes", ENUM_SPEEDMODE::Auto, false, false, ENUM_SPEEDMODE::Auto},
      {"auto stopped by its setting", ENUM_SPEEDMODE::Auto, true, false, ENUM_SPEEDMODE::Normal},
      {"force resumes", ENUM_SPEEDMODE::SpeedForce, false, false, ENUM_SPEEDMODE::SpeedForce},
      {"read stopped by its setting", ENUM_SPEEDMODE::SpeedRead, true, false, ENUM_SPEEDMODE::Normal},
      {"back key during the pause", ENUM_SPEEDMODE::Auto, false, true, ENUM_SPEEDMODE::Normal},
      {"normal stays normal", ENUM_SPEEDMODE::Normal, false, false, ENUM_SPEEDMODE::Normal},
  };
  for (const Case& c : cases) {
    settings->isPauseByAutoMode = settings->isPauseByForceMode = settings->isPauseByReadMode = c.stopsAfterPause;
    // Clears any pause and the remembered mode, so a case cannot inherit them from the one before.
    modes->ResumeAndStopSpeedMode();
    modes->SetCurSpeedMode(c.before);
    modes->PauseSpeedMode(true);
    EXPECT_EQ(modes->CurSpeedMode(), ENUM_SPEEDMODE::Normal) << c.what;
    EXPECT_TRUE(modes->IsPause()) << c.what;
    EXPECT_FALSE(modes->IsBadgeShown()) << c.what;
    // The attempt must not touch the remembered mode either: the case that starts in normal would
    // otherwise resume in automatic.
    modes->ChangeAutoMode();
    EXPECT_EQ(modes->CurSpeedMode(), ENUM_SPEEDMODE::Normal) << c.what << ": no switch while paused";
    // Going back to normal during a pause drops the remembered mode, so the resume below has
    // nothing to restore and ends in normal instead of automatic.
    if (c.backKeyDuringPause) modes->ChangeNormalMode(false);
    modes->ResumeSpeedMode();
    EXPECT_EQ(modes->CurSpeedMode(), c.after) << c.what;
    EXPECT_FALSE(modes->IsPause()) << c.what;
    EXPECT_EQ(modes->IsBadgeShown(), c.after != ENUM_SPEEDMODE::Normal) << c.what;
  }
}

// Dispose leaves both the pause and the remembered mode in place. ResumeAndStopSpeedMode then ends
// the pause and resets the remembered mode to normal, where ResumeSpeedMode would have brought
// automatic back.
TEST_F(TalkTest, LeavingAStoryStopsTheModeAndDisposeKeepsThePause) {
  modes->SetCurSpeedMode(ENUM_SPEEDMODE::Auto);
  modes->PauseSpeedMode(false);
  modes->Dispose();
  EXPECT_TRUE(modes->IsPause());
  EXPECT_EQ(modes->OldSpeedMode(), ENUM_SPEEDMODE::Auto);
  modes->ResumeAndStopSpeedMode();
  EXPECT_FALSE(modes->IsPause());
  EXPECT_EQ(modes->OldSpeedMode(), ENUM_SPEEDMODE::Normal);
}

TEST(SpeedModeBadge, EachModeHasItsPicture) {
  avg::UISpeedMode badge;
  struct Case {
    ENUM_SPEEDMODE mode;
    const char* sprite;
  } cases[] = {{ENUM_SPEEDMODE::Auto, "Auto"}, {ENUM_SPEEDMODE::SpeedForce, "Force"},
               {ENUM_SPEEDMODE::SpeedRead, "Read"}, {ENUM_SPEEDMODE::Normal, "Read"}};
  // The order of the cases matters because one badge serves them all: normal expects "Read" just
  // because the read case ran before it.
  for (const Case& c : cases) {
    badge.data = avg::SpeedModeViewModel{c.mode};
    badge.Redisplay();
    EXPECT_EQ(badge.SpriteName(), c.sprite) << "normal leaves the picture as it was";
  }
}

}  // namespace
}  // namespace talktest
