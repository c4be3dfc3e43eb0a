// End to end: avgplayer over story scripts that fail. A story function that
// stops at a Lua error, or that loops for ever, must bring the player back
// to the title with a notice saying where the story stopped (never a black
// stage that waits for good, nor a hung program); a missing or broken
// start-up script stops the program at once with one line and a non-zero
// exit. Each case runs over its own copy of the packed sample with its
// story or start-up script replaced by a few lines written here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/PlayerRun.h"

namespace {

namespace fs = std::filesystem;
using avgtest::PlayerRequest;
using avgtest::PlayerResult;

// The new game's first function plays a line and jumps to the second, which
// queues a line and then stops on line 17 (`kStop` is put there).
std::string TwoFunctionStory(const std::string& stop) {
  return "branch = branch or {}\n"                                        // 1
         "function branch.start()\n"                                      // 2
         "  Helper.BGSet('bg_night', 1, '')\n"                            // 3
         "  Helper.ExecAction('TalkUIControAction', 'control:1')\n"       // 4
         "  Helper.Batch()\n"                                             // 5
         "  Helper.ShowText('', 'The ferry waits at the jetty.')\n"       // 6
         "  Helper.Batch()\n"                                             // 7
         "  Helper.ExecAction('JumpToFunctionInFile', 'func:branch.crossing')\n"  // 8
         "  Helper.Batch()\n"                                             // 9
         "  Helper.EndFunction()\n"                                       // 10
         "end\n"                                                          // 11
         "\n"                                                             // 12
         "function branch.crossing()\n"                                   // 13
         "  Helper.ShowText('', 'Halfway across, the lantern flickers.')\n"  // 14
         "  Helper.Batch()\n"                                             // 15
         "  local oil = 0\n"                                              // 16
         "  " + stop + "\n"                                               // 17
         "  Helper.ShowText('', 'The far shore.')\n"                      // 18
         "  Helper.Batch()\n"                                             // 19
         "  Helper.ExecAction('ReturnAction', '')\n"                      // 20
         "  Helper.Batch()\n"                                             // 21
         "  Helper.EndFunction()\n"                                       // 22
         "end\n"
         "start = branch.start\n";
}

// To the title, a new game, one tap on the first line once it is typed out
// (the second function is then called), and the notice at the title closed
// with a tap on it; then a second new game, to show the title still works.
// (A tap more would close the notice before the script looks for it.)
std::string PlayIntoTheStop() {
  return "click BtnPreClick\nclick BtnList/BtnStart\nwait 150\nclick BtnClick\n"
         "click UISample/Mask 900\nclick BtnPreClick\nclick BtnList/BtnStart\nwait 60\n";
}

class ScriptFailureEndToEnd : public avgtest::PlayerRunTest {
 protected:
  // A copy of the packed sample with `relative` (under its Lua folder)
  // written as `text`, or removed when `text` is empty.
  fs::path PackedWith(const std::string& relative, const std::string& text) const {
    const fs::path copy = dir / "packed";
    fs::copy(AVG_PACKED_DIR, copy, fs::copy_options::recursive);
    const fs::path file = copy / "Lua" / relative;
    if (text.empty()) {
      fs::remove(file);
    } else {
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    return copy;
  }

  PlayerResult RunOver(const fs::path& packed, int frames, const std::string& script,
                       std::vector<std::string> extra = {}) const {
    PlayerRequest request;
    request.packedDir = packed.string();
    request.frames = frames;
    request.script = script;
    request.args = std::move(extra);
    request.args.push_back("--verbose");  // the process entries are debug lines
    return Run(request);
  }

  // The story stopped where `place` says, the player came back to the title
  // and closed the notice there, and a second game started from the title.
  void ExpectBackAtTheTitle(const PlayerResult& run, const std::string& place, const std::string& why) {
    ASSERT_TRUE(run.Exited(0)) << run.Describe();
    EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
    EXPECT_TRUE(run.Has("Input script " + ScriptPath().string() + ": done at frame"))
        << "the notice was there to close, and the title's start button after it\n" << run.Describe();
    const std::size_t stopped = run.Find("[ProcessTransfer] The story stopped at a script error (" + place + ": ");
    ASSERT_NE(stopped, std::string::npos) << run.Describe();
    EXPECT_NE(run.Find(why), std::string::npos) << why << "\n" << run.Describe();
    const std::size_t title = run.Find("Process 8 entered", stopped);
    ASSERT_NE(title, std::string::npos) << "back at the title\n" << run.Describe();
    // What the stopped function queued does not play.
    EXPECT_FALSE(run.Has("Helper.ShowText: [] The far shore.")) << run.Describe();
    // The second game is a transfer from the title again.
    EXPECT_NE(run.Find("Process 9 entered", title), std::string::npos) << "a new game after it\n" << run.Describe();
  }
};

TEST_F(ScriptFailureEndToEnd, AnErrorInTheSecondFunctionReturnsToTheTitleWithANotice) {
  const fs::path shot = dir / "notice.png";
  std::string script = PlayIntoTheStop();
  // The notice over the title, for a look when the test fails.
  script.insert(script.find("click UISample/Mask"), "wait 90\nscreenshot " + shot.string() + "\n");
  const fs::path packed =
      PackedWith("AVG/Story/1.lua.bytes", TwoFunctionStory("if oil == 0 then error('the lantern has no oil') end"));
  const PlayerResult run = RunOver(packed, 3000, script);
  ExpectBackAtTheTitle(run, "Script 1, function branch.crossing, line 17",
                       "AVG/Story/1.lua.bytes:17: the lantern has no oil");
  EXPECT_TRUE(run.Has("Halfway across")) << "the second function ran\n" << run.Describe();
  EXPECT_TRUE(fs::exists(shot)) << run.Describe();
}

TEST_F(ScriptFailureEndToEnd, AnEndlessLoopInAStoryFunctionIsStoppedWithinTheBudgetAndReturnsToTheTitle) {
  // The default budget: stopped well inside the test's time limit.
  const fs::path packed = PackedWith("AVG/Story/1.lua.bytes", TwoFunctionStory("while oil == 0 do end"));
  const PlayerResult run = RunOver(packed, 3000, PlayIntoTheStop());
  ExpectBackAtTheTitle(run, "Script 1, function branch.crossing, line 17",
                       "AVG/Story/1.lua.bytes:17: stopped after 100000000 Lua instructions");
}

TEST_F(ScriptFailureEndToEnd, ACallOfNilOrABadHelperArgumentReturnsToTheTitleTooUnderASmallerBudget) {
  struct Case {
    const char* what;
    const char* stop;
    const char* why;
  };
  const Case cases[] = {
      {"a call of nil", "Helper.ShowTxet('', 'A line.')", "attempt to call a nil value (field 'ShowTxet')"},
      {"a bad argument", "Helper.ShowText({}, 'A line.')", "bad argument #1 to 'ShowText'"},
      {"an endless loop", "repeat oil = oil + 1 until false", "stopped after 5000000 Lua instructions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "packed");
    fs::remove_all(DataDir());
    const fs::path packed = PackedWith("AVG/Story/1.lua.bytes", TwoFunctionStory(c.stop));
    const PlayerResult run = RunOver(packed, 3000, PlayIntoTheStop(), {"--lua-budget", "5000000"});
    ExpectBackAtTheTitle(run, "Script 1, function branch.crossing, line 17", c.why);
  }
}

TEST_F(ScriptFailureEndToEnd, AMissingOrBrokenStartUpScriptStopsAtStartWithOneLine) {
  struct Case {
    const char* what;
    std::string text;  // empty: the file is removed
    std::string line;
    std::vector<std::string> extra;
  };
  const std::string failed = "Cannot start: the start-up script Lua/Init.lua.bytes failed: ";
  const Case cases[] = {
      {"missing", "", "Cannot start: the start-up script Lua/Init.lua.bytes is missing from the packed data folder", {}},
      {"a syntax error", "SaveFlags = {\nMainFlags = }\n", failed + "Init.lua.bytes:2: unexpected symbol near '}'", {}},
      {"an error as it runs", "local flags = nil\nflags.seen = 1\n", failed + "Init.lua.bytes:2: attempt to index a nil value", {}},
      {"bytes that are not text", std::string("\x1bLua\x54\x00\x19\x93\r\n\x1a\n\x04\x08\x08", 15),
       failed + "attempt to load a binary chunk", {}},
      {"an endless loop", "while true do end\n", failed + "Init.lua.bytes:1: stopped after 1000 Lua instructions",
       {"--lua-budget", "1000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "packed");
    const fs::path packed = PackedWith("Init.lua.bytes", c.text);
    const PlayerResult run = RunOver(packed, 700, "", c.extra);
    EXPECT_TRUE(run.started && run.exited && !run.timedOut && run.exitCode == 1) << run.Describe();
    EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
    EXPECT_TRUE(run.Has(c.line)) << c.line << "\n" << run.Describe();
    EXPECT_EQ(run.Find(c.line), run.output.rfind(c.line)) << "said once\n" << run.Describe();
    EXPECT_FALSE(run.Has("Process 8 entered")) << "no title\n" << run.Describe();
    if (c.text.empty()) {
      EXPECT_FALSE(run.Has("Assert Failed")) << "the one line only\n" << run.Describe();
    }
  }
}

}  // namespace
