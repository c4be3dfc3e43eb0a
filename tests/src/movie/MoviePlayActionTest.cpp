// The story's movie command run by the story module: it holds its batch
// until the movie ends or a tap stops it, and a movie that cannot play, or
// a name the movie table lacks, lets the batch go on at once.
#include <string>
#include <vector>

#include "src/assets/tables/DB_Manager.h"
#include "src/core/LuaModule.h"
#include "src/story/runner/AVGActionManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/movie/MoviePlayAction.h"
#include "tests/src/movie/GameMovieFixture.h"

namespace gamemovietest {
namespace {

using avg::ENUM_MASK_STATE;

// Adds a small movie table and one broken movie file to the movie fixture, then plays movies
// through a generated Lua story. The tests watch two things as frames run: whether the movie
// plays, and whether the story's command list has passed its last batch.
class MovieCommandTest : public GameMovieTest {
 protected:
  void SetUp() override {
    GameMovieTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the lines below would use a half-built fixture.
    if (HasFatalFailure()) return;
    module = avg::GameEntry::AVGModule();
    ASSERT_NE(module, nullptr);
    ASSERT_NE(avg::LuaModule::Instance(), nullptr);
    auto& table = avg::GameEntry::DBManager()->MovieResourceDB;
    table.Clear();
    struct Row {
      std::uint32_t id;
      const char* name;
      const char* path;
    };
    // "op" stands twice, under ids 13 and 30 with different paths, so a lookup by name has to
    // choose between them. "lost" has a row, but no file is written for it here.
    for (const Row& r : {Row{13, "op", kSampleMovie}, Row{20, "junk", "usm/junk.usm"}, Row{21, "lost", "usm/lost.usm"},
                         Row{30, "op", "usm/later.usm"}}) {
      avg::S_MovieResource_DB row;
      row.id = r.id;
      row.MovieName = r.name;
      row.MoviePath = r.path;
      table.Insert(std::move(row));
    }
    // The file exists and can be read, so "junk" fails later than "lost" does: when it is played,
    // not when it is opened.
    WritePacked("usm/junk.usm", std::vector<std::uint8_t>(4096, 0x5A));
    rt->RunFrames(1);
  }

  // A story function that plays `name` in one batch and then waits for
  // nothing in a second one.
  void PlayInStory(const std::string& name) {
    testsupport::WriteFile(packed + "/Lua/AVG/Story/m.lua.bytes",
                           "branch = branch or {}\nfunction branch.f()\n  Helper.MoviePlay('" + name +
                               "')\n  Helper.Batch()\n  Helper.EndFunction()\nend\n");
    module->CallLuaFuncInFile("m.lua", "branch.f", false);
    module->StartAction();
  }
  // The list is at its end when its position has reached the number of waiting commands. While
  // there is no current list this is false, so a wait on it goes on.
  bool AtTheEnd() const {
    const avg::AVGActionManager* list = module->CurAM();
    return list && list->Position() >= static_cast<int>(list->WaitingTalkList().size());
  }
  const std::vector<std::uint32_t>& Unlocked() const { return Data()->MainDataMgr()->UnlockMovieList(); }

  avg::AVGModule* module = nullptr;
};

TEST_F(MovieCommandTest, TheCommandTakesTheFirstRowOfItsNameInIdOrder) {
  struct Case {
    const char* name;
    std::string path;
    std::uint32_t id;
  };
  // Row 13 wins over row 30 for "op". A name without a row, the empty one included, gives an empty
  // path and id 0.
  for (const Case& c : {Case{"op", kSampleMovie, 13}, Case{"junk", "usm/junk.usm", 20}, Case{"nope", "", 0},
                        Case{"", "", 0}}) {
    SCOPED_TRACE(c.name);
    avg::MoviePlayAction command(c.name);
    EXPECT_EQ(command.MoviePath(), c.path);
    EXPECT_EQ(command.MovieId(), c.id);
  }
}

TEST_F(MovieCommandTest, TheBatchWaitsForTheMovieToPlayToItsEnd) {
  PlayInStory("op");
  ASSERT_TRUE(RunUntil([&] { return movie->IsPlay(); }, 10));
  EXPECT_EQ(MaskState(), ENUM_MASK_STATE::Movie);
  EXPECT_EQ(Unlocked(), (std::vector<std::uint32_t>{13})) << "the movie is unlocked for the gallery";
  rt->RunFrames(kSampleFrames / 2);
  EXPECT_TRUE(movie->IsPlay());
  EXPECT_FALSE(AtTheEnd()) << "the batch holds while the movie plays";
  // Counting starts about halfway through the movie, so roughly the other half must still pass
  // before the batch ends. The 2 frames taken off below leave room for those spent around the
  // start.
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return AtTheEnd(); }, kSampleFrames, &frames));
  EXPECT_GE(frames, kSampleFrames / 2 - 2);
  EXPECT_FALSE(movie->IsPlay());
  EXPECT_EQ(MaskState(), ENUM_MASK_STATE::None);
}

TEST_F(MovieCommandTest, ATapStopsTheMovieAndTheBatchGoesOn) {
  PlayInStory("op");
  ASSERT_TRUE(RunUntil([&] { return movie->IsPlay(); }, 10));
  rt->RunFrames(10);
  Mask()->OnMaskClick();
  // The limit is a third of the movie's frames counted from the tap, so the batch has to go on
  // because of the tap, not because the movie ran out.
  ASSERT_TRUE(RunUntil([&] { return AtTheEnd(); }, kSampleFrames / 3));
  EXPECT_FALSE(movie->IsPlay());
}

TEST_F(MovieCommandTest, AMovieThatCannotPlayOrIsNotInTheTableEndsAtOnce) {
  struct Case {
    const char* name;
    const char* logged;
  };
  for (const Case& c : {Case{"lost", "cannot read the movie usm/lost.usm"},
                        Case{"junk", "the movie usm/junk.usm failed to play"},
                        Case{"nope", "the movie table has no movie \"nope\""}}) {
    SCOPED_TRACE(c.name);
    // The log is emptied for each case, so the count of 1 below belongs to this movie alone.
    log->lines.clear();
    PlayInStory(c.name);
    // Checked in each step of the wait, because a movie that started briefly and stopped again
    // would not show in a single check after it.
    bool played = false;
    ASSERT_TRUE(RunUntil(
        [&] {
          played = played || movie->IsPlay();
          return AtTheEnd();
        },
        kSampleFrames / 3))
        << "the batch goes on";
    EXPECT_FALSE(played);
    EXPECT_EQ(MaskState(), ENUM_MASK_STATE::None);
    EXPECT_EQ(log->Count(c.logged), 1);
  }
}

TEST_F(MovieCommandTest, AMovieStartedOverTheStorysMovieEndsTheStorysBatch) {
  PlayInStory("op");
  ASSERT_TRUE(RunUntil([&] { return movie->IsPlay(); }, 10));
  int gallery = 0;
  // The second movie replaces the first while the story's batch still waits on the first. That
  // batch must be released although the player stays busy, and the new movie's own callback must
  // come once, at its end.
  movie->PlayMovie(kSampleMovie, [&] { ++gallery; }, 0);  // e.g. a replay from the gallery
  ASSERT_TRUE(RunUntil([&] { return AtTheEnd(); }, kSampleFrames / 3)) << "the replaced movie's batch is not left waiting";
  EXPECT_TRUE(movie->IsPlay());
  ASSERT_TRUE(RunUntil([&] { return !movie->IsPlay(); }, kSampleFrames + 5));
  EXPECT_EQ(gallery, 1);
}

}  // namespace
}  // namespace gamemovietest
