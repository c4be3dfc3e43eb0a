// End to end over the sample, headless with an input script: a route played
// to its end unlocks pictures, a movie and music; from the title the extras
// hub opens the picture gallery (a role's page with its counts, a picture
// opened full screen and paged past the last, which wraps), the movie
// gallery (the story's movie played and stopped with a tap), the music
// gallery (a heard piece played), and back at the title its music plays
// again; the jump from a picture starts the story at that picture's scene.
// Each screen's frame is saved and must be drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayerRun.h"
#include "app/Screenshot.h"
#include "engine/assets/PictureCodec.h"
#include "engine/render/Texture.h"

namespace {

using avgtest::Taps;

using avgtest::ReadPng;

namespace fs = std::filesystem;

// How many different colours a frame has along its middle row and column
// and the row of the talk window's text: a blank or single-coloured frame
// has one or two.
std::size_t Colours(const engine::Texture& t) {
  avgtest::ColourSet seen;
  const auto add = [&](int x, int y) { seen.Add(t, x, y); };
  for (int x = 0; x < t.Width(); x += 4) {
    add(x, t.Height() / 2);
    add(x, 565);
  }
  for (int y = 0; y < t.Height(); y += 4) add(t.Width() / 2, y);
  return seen.Size();
}

class ExtrasRun : public avgtest::PlayerRunTest {};

TEST_F(ExtrasRun, TheGalleriesShowWhatARouteUnlockedAndTheJumpStartsItsScene) {
  const fs::path shots = dir / "shots";
  fs::create_directories(shots);
  const auto shot = [&](const char* name) { return "screenshot " + (shots / name).string() + "\n"; };
  // Across, trusting the tables: the jetty, the crossing and its movie, the
  // way back.
  std::string script = "click BtnPreClick\nclick BtnList/BtnStart\n" + Taps(120) + "click group/Menu1\n" + Taps(120) +
                       "click group/Menu2\n" + Taps(40) + "wait 60\n";
  script += "click BtnList/BtnShow\nwait 40\n" + shot("hub.png") +
            "click uiappreciate/CG\nwait 40\n" + shot("roles.png") +
            // The second card: the archivist's page, two of three pictures.
            "tap 830 360\nwait 60\n" + shot("page.png") +
            "click CG/RolePic/BtnRoleRight\nwait 40\nclick CG/RolePic/BtnRoleLeft\nwait 40\n"
            "tap 616 250\nwait 20\ntap 616 250\nwait 60\n" + shot("picture1.png") +
            "click CGPop/window/change\nwait 40\n" + shot("picture2.png") +
            "click CGPop/window/change\nwait 40\n" + shot("picture3.png") +
            "click CGPop/window/Cancel\nwait 20\nclick CG/Back\nwait 20\nclick uiselectrole/back\nwait 20\n"
            "click uiappreciate/MOVIE\nwait 40\n" + shot("movies.png") +
            "tap 840 230\nwait 45\n" + shot("movie.png") + "tap 640 360\nwait 30\nclick uiappreciatemovie/Back\nwait 20\n"
            "click uiappreciate/MUSIC\nwait 40\nclick musicList/4\nwait 10\nclick musicList/4\nwait 30\n" + shot("music.png") +
            "click uiappreciatemusic/Back\nwait 20\nclick uiappreciate/Back\nwait 30\n" + shot("title.png") +
            "click BtnList/BtnShow\nwait 40\nclick uiappreciate/CG\nwait 40\ntap 830 360\nwait 60\ntap 616 250\nwait 20\n"
            "click CG/BtnJump\nwait 300\n" + shot("jump.png");
  avgtest::PlayerRequest request;
  request.frames = 9000;
  request.script = script;
  request.args = {"--verbose"};
  const avgtest::PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  ASSERT_TRUE(run.Has("script.txt: done at frame")) << run.Describe();

  // The galleries open at the title: each stops the title music and its
  // close plays sound 1 again; the heard piece played in between.
  for (const char* form : {"[UIAppreciate]", "[UIAppreciateCG]", "[UIAppreciateMovie]", "[UIAppreciateMusic]",
                           "[UISelectRole]", "[AppreciateCGMurvSystem]"})
    EXPECT_FALSE(run.Has(form)) << form << " complained:\n" << run.Describe();
  std::size_t at = run.Find("Process 8 entered");
  ASSERT_NE(at, std::string::npos);
  for (const char* step : {"[Extras] The music channel stops", "[Extras] Sound 1 plays on the music channel",
                           "[Extras] The music channel stops", "[Extras] Sound 4 plays on the music channel",
                           "[Extras] The music channel stops", "[Extras] Sound 1 plays on the music channel"}) {
    at = run.Find(step, at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << run.Describe();
    ++at;
  }
  // The jump: into the crossing of the first script, and its first line.
  at = run.Find("[ProcessTransfer] Into 1 branch.crossing", at);
  ASSERT_NE(at, std::string::npos) << run.Describe();
  EXPECT_NE(run.Find("Process 10 entered", at), std::string::npos);
  EXPECT_NE(run.Find("[Garv] Sit in the middle, stranger,", at), std::string::npos) << run.Describe();

  for (const char* name : {"hub.png", "roles.png", "page.png", "picture1.png", "picture2.png", "picture3.png",
                           "movies.png", "movie.png", "music.png", "title.png", "jump.png"}) {
    SCOPED_TRACE(name);
    std::shared_ptr<engine::Texture> frame = ReadPng(shots / name);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Width(), 1280);
    EXPECT_EQ(frame->Height(), 720);
    EXPECT_GT(Colours(*frame), 4u) << "the frame is drawn";
  }
}

}  // namespace
