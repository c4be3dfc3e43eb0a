// End to end over the sample, headless with input scripts, in two runs over
// one data folder. The first: a first crossing opens the chapter screen and
// Garv's bond; from the story's menu the affection screen (Garv's card), then
// the chapter screen: the ledger chapter, Zub, low affection. The chapter
// asks for the player's name: a name with ASCII letters is refused with its
// tip, a typed name is confirmed and the next line holds it; a save then
// holds the name, the role and the affection, and the chapter ends at the
// title. The second, from the title: the same chapter with a name typed on
// the role panel (the stored one declined first), Garv, high affection; the
// chapter's first line greets that name, Garv's line follows the stored role
// and affection, a save holds them, and the story's name question offers
// the stored name. Every panel's frame is saved and must be drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <exception>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayerRun.h"
#include "app/Screenshot.h"
#include "engine/assets/PictureCodec.h"
#include "engine/render/Texture.h"
#include "src/state/GameDataBinary.h"
#include "src/state/GameSaveData.h"

namespace {

using avgtest::Taps;

using avgtest::ReadPng;

namespace fs = std::filesystem;

// How many different colours a frame has along its middle row and column:
// a blank or single-coloured frame has one or two.
std::size_t Colours(const engine::Texture& t) {
  avgtest::ColourSet seen;
  const auto add = [&](int x, int y) { seen.Add(t, x, y); };
  for (int x = 0; x < t.Width(); x += 4) add(x, t.Height() / 2);
  for (int y = 0; y < t.Height(); y += 4) add(t.Width() / 2, y);
  return seen.Size();
}

// The save in slot 3 (file 2.bytes): its player name and save flags.
struct Saved {
  bool read = false;
  std::string name;
  std::map<std::string, int> flags;
};

Saved ReadSlot3(const fs::path& dataDir) {
  Saved saved;
  std::ifstream in(dataDir / "bytefiles" / "android" / "2.bytes", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return saved;
  avg::GameSaveData record;
  avg::GameDataReader reader(bytes);
  try {
    record.Read(reader);
  } catch (const std::exception&) {
    return saved;
  }
  saved.read = true;
  saved.name = record.RoleName;
  if (record.NodeData) saved.flags = record.NodeData->FlagDic;
  return saved;
}

class ChaptersRun : public avgtest::PlayerRunTest {
 protected:
  fs::path shots;
  void SetUp() override {
    avgtest::PlayerRunTest::SetUp();
    shots = dir / "shots";
    fs::create_directories(shots);
  }
  std::string Shot(const char* name) const { return "wait 20\nscreenshot " + (shots / name).string() + "\n"; }
  avgtest::PlayerResult Play(const std::string& script) const {
    avgtest::PlayerRequest request;
    request.frames = 9000;
    request.script = script;
    request.args = {"--verbose"};
    return Run(request);
  }
  void ExpectDrawn(std::initializer_list<const char*> names) const {
    for (const char* name : names) {
      SCOPED_TRACE(name);
      std::shared_ptr<engine::Texture> frame = ReadPng(shots / name);
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->Width(), 1280);
      EXPECT_EQ(frame->Height(), 720);
      EXPECT_GT(Colours(*frame), 4u) << "the frame is drawn";
    }
  }
  static void ExpectInOrder(const avgtest::PlayerResult& run, std::initializer_list<const char*> steps) {
    std::size_t at = 0;
    for (const char* step : steps) {
      at = run.Find(step, at);
      ASSERT_NE(at, std::string::npos) << step << "\n" << run.Describe();
      ++at;
    }
  }
  static void ExpectQuiet(const avgtest::PlayerResult& run) {
    EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
    EXPECT_TRUE(run.Has("script.txt: done at frame")) << run.Describe();
    for (const char* form : {"[UIMarchingSelk", "[UINameInput]", "[NameInputSystem]", "[UIFeelingSelk", "[FeelingSelk"})
      EXPECT_FALSE(run.Has(form)) << form << " complained:\n" << run.Describe();
  }
};

// Where the sample's chapter screen puts things (design pixels): a page
// lists its items from the last down, so the ledger is the fifth cell of
// seven; the role cards are Garv's and Zub's; slot 3 of the save screen.
constexpr const char* kLedgerCell = "tap 528 230\n";
constexpr const char* kGarvCard = "tap 450 360\n";
constexpr const char* kZubCard = "tap 830 360\n";
// Saves in slot 3 from the story and closes the menu again.
std::string SaveInSlot3(bool overwrite) {
  return std::string("click btnmenu\nwait 30\nclick panel/BtnList/Save\nwait 30\ntap 600 478\nwait 20\n") +
         (overwrite ? "click Sure\nwait 20\n" : "") + "wait 30\nclick UISaveLoad/back\nwait 20\nkey Escape\nwait 30\n";
}

TEST_F(ChaptersRun, AChapterStartsWithTheChosenRoleAffectionAndTypedName) {
  // The first run: across, then the chapter from the story's menu.
  std::string script = "click BtnPreClick\nclick BtnList/BtnStart\n" + Taps(120) + "click group/Menu1\nwait 60\n";
  script += "click btnmenu\nwait 30\nclick panel/BtnList/Duishilu\nwait 40\n" + Shot("affection-roles.png") +
            "tap 450 360\nwait 40\n" + Shot("affection-garv.png") +
            "click uifeelingselk/back\nwait 20\nclick uiselectrole/back\nwait 20\n"
            "click panel/BtnList/Xingjunlu\nwait 40\n" + Shot("story-chapters.png") + kLedgerCell + "wait 30\n" +
            Shot("detail.png") + "click ChapterDetail/ChapterIcon\nwait 30\n" + Shot("roles.png") + kZubCard +
            "wait 30\n" + Shot("feeling.png") + "click Feeling/down\nwait 20\n" + Shot("confirm-low.png") +
            "click Sure\nwait 200\n";
  script += Taps(5) + "click uinameinput/Name\nwait 10\n" + Shot("name-default.png") +
            "type Sam\nwait 5\nclick uinameinput/BtnSure\nwait 10\n" + Shot("name-refused.png") +
            "click uinameinput/Name\nwait 10\ntype Вера\nwait 5\nclick uinameinput/BtnSure\nwait 10\n" +
            Shot("name-confirm.png") + "click Sure\nwait 60\n" + Shot("named-line.png") + SaveInSlot3(false) +
            Taps(6) + "wait 200\n" + Shot("title.png");
  const avgtest::PlayerResult first = Play(script);
  ASSERT_TRUE(first.Exited(0)) << first.Describe();
  ExpectQuiet(first);
  ExpectInOrder(first, {"branch.crossing at line 0", "[ProcessTransfer] Into 1 branch.ledger",
                        "[Zub] Spell it slowly.", "Process 8 entered"});
  EXPECT_FALSE(first.Has("[Garv] Put me down")) << first.Describe();
  const Saved low = ReadSlot3(DataDir());
  ASSERT_TRUE(low.read) << first.Describe();
  EXPECT_EQ(low.name, "Вера");
  EXPECT_EQ(low.flags.at("行軍録キャラ"), 2);
  EXPECT_EQ(low.flags.at("好感度ZUB"), 10);

  // The second run: from the title, a name typed on the role panel.
  script = "click BtnPreClick\nwait 60\nclick BtnList/BtnXingjunlu\nwait 40\n" + Shot("title-chapters.png") +
           kLedgerCell + "wait 30\nclick ChapterDetail/ChapterIcon\nwait 30\nclick SelectRole/BtnInputName\nwait 20\n" +
           Shot("name-stored.png") + "click Cancel\nwait 10\n" +
           "click uinameinput/Name\nwait 10\ntype x\nwait 5\nclick uinameinput/BtnSure\nwait 10\n"
           "click uinameinput/Name\nwait 10\ntype Ника\nwait 5\nclick uinameinput/BtnSure\nwait 10\nclick Sure\nwait 20\n" +
           Shot("roles-after-name.png") + kGarvCard + "wait 30\nclick Feeling/left\nwait 20\n" +
           Shot("confirm-high.png") + "click Sure\nwait 200\n" + Shot("ledger.png") + SaveInSlot3(true) + Taps(5) +
           "wait 30\n" + Shot("name-keep.png") + "click Sure\nwait 60\n" + Shot("kept-line.png");
  const avgtest::PlayerResult second = Play(script);
  ASSERT_TRUE(second.Exited(0)) << second.Describe();
  ExpectQuiet(second);
  ExpectInOrder(second, {"Process 8 entered", "[ProcessTransfer] Into 1 branch.ledger",
                         "[Garv] Put me down as the one who brought you."});
  const Saved high = ReadSlot3(DataDir());
  ASSERT_TRUE(high.read) << second.Describe();
  EXPECT_EQ(high.name, "Ника");
  // A fresh play: the role and its affection, and the typed name is not the default.
  EXPECT_EQ(high.flags, (std::map<std::string, int>{{"行軍録キャラ", 1}, {"好感度GARV", 90}, {"def_name", 0}}));

  ExpectDrawn({"affection-roles.png", "affection-garv.png", "story-chapters.png", "detail.png", "roles.png",
               "feeling.png", "confirm-low.png", "name-default.png", "name-refused.png", "name-confirm.png",
               "named-line.png", "title.png", "title-chapters.png", "name-stored.png", "roles-after-name.png",
               "confirm-high.png", "ledger.png", "name-keep.png", "kept-line.png"});
}

}  // namespace
