// The game's movie player over the main scene: the start step, unlocks,
// playing the sample to its end, stopping, the ways a movie that cannot play
// still ends, a movie replaced by the next, and the volume read at start.
#include <map>
#include <string>
#include <vector>

#include "engine/canvas/RawImage.h"
#include "engine/render/Camera.h"
#include "src/state/ENUM_VOICESETTING_ITEM.h"
#include "src/ui/GameCommonFunc.h"
#include "tests/src/movie/GameMovieFixture.h"

namespace gamemovietest {
namespace {

using avg::ENUM_MASK_STATE;
using engine::MovieStatus;

TEST_F(GameMovieTest, StartFindsTheSceneObjectsAndKeepsThemAcrossSceneLoads) {
  ASSERT_NE(Player(), nullptr) << "the scene sets the movie component";
  ASSERT_NE(Root(), nullptr);
  EXPECT_EQ(movie->MovieRoot(), Root());
  EXPECT_FALSE(Root()->ActiveSelf()) << "hidden until a movie plays";
  // The root is already known before any frame has run; the camera is looked at only after the
  // first one.
  rt->RunFrames(1);
  ASSERT_NE(movie->MovieCamera(), nullptr);
  EXPECT_EQ(&movie->MovieCamera()->Owner(), Root()->FindChild("Camera"));
  EXPECT_FLOAT_EQ(movie->MovieCamera()->OrthographicSize(), avg::GameCommonFunc::ConvertAdaptableCameraSize(4.5f));
  auto* image = Player()->Owner().GetComponent<engine::RawImage>();
  ASSERT_NE(image, nullptr);
  // The image and the player share one texture, so each decoded picture shows up without being
  // handed over.
  EXPECT_EQ(image->GetTexture(), Player()->Target());
  // The topmost ancestor has to be in the kept scene for the movie objects to survive a scene
  // load; the next test carries out such a load.
  EXPECT_EQ(Root()->Root()->GetScene(), &rt->KeptScene());
  EXPECT_FALSE(movie->IsPlay());
  EXPECT_EQ(MaskState(), ENUM_MASK_STATE::None);
}

TEST_F(GameMovieTest, TheMovieObjectsOutliveASceneLoad) {
  rt->RunFrames(1);
  // This scene contains no movie objects, so a root found after loading it can only be the one
  // that was kept.
  const std::string scene = R"({"name": "Other", "roots": [{"name": "X"}]})";
  WritePacked("Scenes/Other.scene.json", std::vector<std::uint8_t>(scene.begin(), scene.end()));
  ASSERT_NE(rt->LoadScene("Other"), nullptr);
  rt->RunFrames(1);
  ASSERT_NE(Root(), nullptr);
  EXPECT_EQ(movie->MovieRoot(), Root());
  int called = 0;
  movie->PlayMovie(kSampleMovie, [&] { ++called; }, 0);
  EXPECT_EQ(Player()->Status(), MovieStatus::Playing);
  ASSERT_TRUE(RunUntil([&] { return !movie->IsPlay(); }));
  EXPECT_EQ(called, 1);
}

TEST_F(GameMovieTest, AMovieWithAnUnlockIdUnlocksItBeforePlayingAndIdZeroUnlocksNothing) {
  struct Case {
    const char* what;
    std::string path;
    std::uint32_t unlockid;
    std::vector<std::uint32_t> unlockedAfter;  // the whole list, in unlock order
  };
  // The rows build on one another, since the unlock list lasts for the whole test: 13, then 13 and
  // 5, then 13, 5 and 7. Neither an unreadable file nor an empty path prevents the unlock.
  const std::vector<Case> cases = {
      {"gallery replay", kSampleMovie, 0, {}},
      {"opening movie", kSampleMovie, 13, {13}},
      {"a movie that cannot be read", "usm/missing.usm", 5, {13, 5}},
      {"empty path", "", 7, {13, 5, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint32_t> listAtEnd;
    // The handle copies the list at the moment the movie ends, which shows whether the unlock had
    // already happened by then.
    movie->PlayMovie(c.path, [&] { listAtEnd = Data()->MainDataMgr()->UnlockMovieList(); }, c.unlockid);
    EXPECT_EQ(Data()->MainDataMgr()->UnlockMovieList(), c.unlockedAfter);
    movie->StopMovie();
    ASSERT_TRUE(RunUntil([&] { return !movie->IsPlay(); }));
    // With an empty path the handle never runs, so `listAtEnd` stays empty and has nothing to
    // show.
    if (!c.path.empty()) {
      EXPECT_EQ(listAtEnd, c.unlockedAfter) << "unlocked before the movie ended";
    }
  }
}

TEST_F(GameMovieTest, AnEmptyPathDoesNothingButTheUnlock) {
  int called = 0;
  movie->PlayMovie("", [&] { ++called; }, 7);
  EXPECT_TRUE(Data()->IsMovieUnlock(7));
  EXPECT_FALSE(movie->IsPlay());
  EXPECT_FALSE(Root()->ActiveSelf());
  EXPECT_EQ(MaskState(), ENUM_MASK_STATE::None);
  EXPECT_EQ(Player()->Status(), MovieStatus::Stop) << "nothing was handed to the player";
  // Leaves time for a handle called late by the per-frame check; none may come.
  rt->RunFrames(5);
  EXPECT_EQ(called, 0);
}

TEST_F(GameMovieTest, TheSampleMoviePlaysToItsEndAndCallsTheHandleOnce) {
  int called = 0;
  movie->PlayMovie(kSampleMovie, [&] { ++called; }, 13);
  EXPECT_TRUE(movie->IsPlay());
  EXPECT_TRUE(Root()->ActiveSelf());
  EXPECT_EQ(MaskState(), ENUM_MASK_STATE::Movie);
  EXPECT_EQ(Player()->Status(), MovieStatus::Playing);
  EXPECT_GT(Player()->Target()->Width(), 0) << "the first picture is on the texture";

  // The sample takes 90 frames, so after 89 it must still be playing.
  rt->RunFrames(kSampleFrames - 1);
  EXPECT_TRUE(movie->IsPlay()) << "still playing one frame before the end";
  EXPECT_EQ(called, 0);
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return !movie->IsPlay(); }, 300, &frames));
  // One frame for the player to reach its end and at most one more for the per-frame check to
  // notice it.
  EXPECT_LE(frames, 2) << "the end is seen on the frame after the player reports it";
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(Root()->ActiveSelf());
  EXPECT_EQ(MaskState(), ENUM_MASK_STATE::None);
  rt->RunFrames(10);
  EXPECT_EQ(called, 1) << "the handle was cleared";
  // A normal playback must not log anything under the player's name; the failing movies further
  // down do log.
  EXPECT_EQ(log->Count("GameMovie"), 0);
}

TEST_F(GameMovieTest, AStopOrAMaskTapEndsThePlayingMovieOnTheNextCheck) {
  struct Case {
    const char* what;
    std::function<void()> stop;
  };
  const std::vector<Case> cases = {
      {"StopMovie", [this] { movie->StopMovie(); }},
      {"a tap on the mask in the movie state", [this] { Mask()->OnMaskClick(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int called = 0;
    movie->PlayMovie(kSampleMovie, [&] { ++called; }, 0);
    rt->RunFrames(10);
    // Both ways only stop the player. The root, the mask state and the handle are left to the next
    // per-frame check, so the movie still counts as playing right after the stop.
    c.stop();
    EXPECT_EQ(Player()->Status(), MovieStatus::Stop);
    EXPECT_TRUE(movie->IsPlay()) << "the per-frame check ends it";
    EXPECT_EQ(MaskState(), ENUM_MASK_STATE::Movie);
    c.stop();  // a second tap before the end changes nothing
    rt->RunFrames(1);
    EXPECT_FALSE(movie->IsPlay());
    EXPECT_FALSE(Root()->ActiveSelf());
    EXPECT_EQ(MaskState(), ENUM_MASK_STATE::None);
    EXPECT_EQ(called, 1);
    // By now the mask state is None, so the tap row no longer reaches the movie, and `StopMovie`
    // finds none playing; the handle must not run a second time.
    c.stop();  // after the end: nothing to stop
    rt->RunFrames(2);
    EXPECT_EQ(called, 1);
  }
}

TEST_F(GameMovieTest, AMovieThatCannotPlayStillEndsAndCallsItsHandle) {
  const std::vector<std::uint8_t> sample = SampleBytes();
  ASSERT_GT(sample.size(), 1000u);
  // Two kinds of damage: 4096 equal bytes that are no movie at all, and the first half of the real
  // sample, which begins correctly and then breaks off.
  WritePacked("usm/junk.usm", std::vector<std::uint8_t>(4096, 0x5A));
  WritePacked("usm/cut.usm", std::vector<std::uint8_t>(sample.begin(), sample.begin() + sample.size() / 2));
  struct Case {
    const char* what;
    std::string path;
    // A file that cannot be read never gets to the player, so `PlayMovie` runs the handle before
    // it returns. Bad contents first put the player into the Error status, and the check one frame
    // later ends the movie.
    int framesToEnd;  // 0: ended within PlayMovie
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"missing file", "usm/missing.usm", 0, "cannot read the movie usm/missing.usm"},
      {"bytes that are no movie", "usm/junk.usm", 1, "the movie usm/junk.usm failed to play"},
      {"a file cut short", "usm/cut.usm", 1, "the movie usm/cut.usm failed to play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each row, so that the count of one below belongs to this movie alone.
    log->lines.clear();
    int called = 0;
    movie->PlayMovie(c.path, [&] { ++called; }, 0);
    if (c.framesToEnd > 0) {
      EXPECT_EQ(Player()->Status(), MovieStatus::Error);
      EXPECT_EQ(called, 0);
      rt->RunFrames(c.framesToEnd);
    }
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(movie->IsPlay());
    EXPECT_FALSE(Root()->ActiveSelf());
    EXPECT_EQ(MaskState(), ENUM_MASK_STATE::None);
    EXPECT_EQ(log->Count(c.logged), 1);
    rt->RunFrames(3);
    EXPECT_EQ(called, 1);
  }
  // The player is usable again afterwards.
  int called = 0;
  movie->PlayMovie(kSampleMovie, [&] { ++called; }, 0);
  EXPECT_EQ(Player()->Status(), MovieStatus::Playing);
  ASSERT_TRUE(RunUntil([&] { return !movie->IsPlay(); }));
  EXPECT_EQ(called, 1);
}

TEST_F(GameMovieTest, ASecondMovieEndsTheFirstAndCallsItsHandleBeforeItStarts) {
  std::vector<std::string> events;
  movie->PlayMovie(kSampleMovie, [&] {
    events.push_back(std::string("first ended, playing: ") + (movie->IsPlay() ? "yes" : "no"));
  }, 0);
  rt->RunFrames(30);
  movie->PlayMovie(kSampleMovie, [&] { events.push_back("second ended"); }, 0);
  // The first handle runs inside the second `PlayMovie` call, without a frame in between, and at
  // that moment `IsPlay` is already false.
  ASSERT_EQ(events, std::vector<std::string>{"first ended, playing: no"});
  EXPECT_TRUE(movie->IsPlay());
  EXPECT_EQ(Player()->Status(), MovieStatus::Playing);
  EXPECT_EQ(MaskState(), ENUM_MASK_STATE::Movie);
  EXPECT_TRUE(Root()->ActiveSelf());
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return !movie->IsPlay(); }, 300, &frames));
  // The first movie had run for 30 of its 90 frames. Had the second one carried on from there,
  // about 60 frames would be left; at least 90 means it began anew.
  EXPECT_GE(frames, kSampleFrames) << "the second movie played from its start";
  EXPECT_EQ(events, (std::vector<std::string>{"first ended, playing: no", "second ended"}));
}

TEST_F(GameMovieTest, AHandleMayStartTheNextMovie) {
  int second = 0;
  // The handle runs while the first movie is being ended, so the old movie's state has to be
  // cleared before the call. Clearing it afterwards would hide the root and reset the mask under
  // the movie just started.
  movie->PlayMovie(kSampleMovie, [&] { movie->PlayMovie(kSampleMovie, [&] { ++second; }, 0); }, 0);
  movie->StopMovie();
  rt->RunFrames(1);
  EXPECT_TRUE(movie->IsPlay()) << "the next movie plays";
  EXPECT_TRUE(Root()->ActiveSelf());
  EXPECT_EQ(MaskState(), ENUM_MASK_STATE::Movie);
  ASSERT_TRUE(RunUntil([&] { return !movie->IsPlay(); }));
  EXPECT_EQ(second, 1);
  EXPECT_EQ(MaskState(), ENUM_MASK_STATE::None);
}

TEST_F(GameMovieTest, TheMovieVolumeIsReadWhenTheMovieStarts) {
  std::map<avg::ENUM_VOICESETTING_ITEM, float>& volumes = Data()->GetgameMenuSetting()->VolDic;
  volumes[avg::ENUM_VOICESETTING_ITEM::MovieVol] = 0.25f;
  // A different value for the music volume, so that reading the wrong entry would give 0.5 and be
  // noticed.
  volumes[avg::ENUM_VOICESETTING_ITEM::BGMVol] = 0.5f;
  movie->PlayMovie(kSampleMovie, nullptr, 0);
  EXPECT_FLOAT_EQ(Player()->Volume(), 0.25f);
  EXPECT_FLOAT_EQ(Player()->Speed(), 1.0f);
  volumes[avg::ENUM_VOICESETTING_ITEM::MovieVol] = 0.75f;
  rt->RunFrames(5);
  EXPECT_FLOAT_EQ(Player()->Volume(), 0.25f) << "a change during playback does not reach the movie";
  // The earlier movie is still playing; this call replaces it, and the volume set in the meantime
  // now applies.
  movie->PlayMovie(kSampleMovie, nullptr, 0);
  EXPECT_FLOAT_EQ(Player()->Volume(), 0.75f) << "the next movie reads it again";
}

TEST_F(GameMovieTest, UnlockMovieAddsAnIdOnce) {
  avg::GameMovie::UnlockMovie(13);
  avg::GameMovie::UnlockMovie(13);
  avg::GameMovie::UnlockMovie(4);
  // The repeated 13 is dropped, and the list keeps the order of the first unlocks instead of
  // sorting by id.
  EXPECT_EQ(Data()->MainDataMgr()->UnlockMovieList(), (std::vector<std::uint32_t>{13, 4}));
}

}  // namespace
}  // namespace gamemovietest
