// The stage-state record: the insertion order of its maps, the rewrite
// helpers, which changes refresh the line on screen, the list form, the
// partial copy, and the replay plan a loaded list turns into.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "src/state/GameSaveDataCommandManager.h"
#include "src/state/GameSaveDataCommandReplay.h"
#include "src/state/InsertionOrderMap.h"
#include "tests/support/SaveReplayKinds.h"
#include "tests/support/TestSupport.h"

namespace avg {
namespace {

using Strings = std::vector<std::string>;
using K = ENUM_SAVE_COMMAND;

// ---- insertion order ------------------------------------------------------

struct OrderStep {
  char op;  // 's' set, 'r' remove
  std::string key;
  // The default lets a remove step be written with its key alone.
  int value = 0;
};

// A space follows each entry, the last one included, so the expected texts end in a space.
std::string Walk(const InsertionOrderMap<std::string, int>& map) {
  std::string out;
  for (const auto& [key, value] : map) out += key + "=" + std::to_string(value) + " ";
  return out;
}

// Freed places are reused from the most recent to the oldest. After a, b, c lose a and then c, the
// new d takes c's place and gives "b=2 d=4", then e takes a's place and gives "e=5 b=2 d=4". Code
// that relies on the walk order must expect a new key to land in front of older ones.
TEST(InsertionOrderMapTest, EntriesKeepTheOrderTheyAppearedIn) {
  struct Case {
    const char* what;
    std::vector<OrderStep> steps;
    std::string order;
  } cases[] = {
      {"insertion order", {{'s', "a", 1}, {'s', "b", 2}, {'s', "c", 3}}, "a=1 b=2 c=3 "},
      {"overwriting keeps the place", {{'s', "a", 1}, {'s', "b", 2}, {'s', "a", 9}}, "a=9 b=2 "},
      {"a removed key leaves a gap", {{'s', "a", 1}, {'s', "b", 2}, {'s', "c", 3}, {'r', "b"}}, "a=1 c=3 "},
      {"a new key fills the gap of the last removal",
       {{'s', "a", 1}, {'s', "b", 2}, {'s', "c", 3}, {'r', "a"}, {'r', "c"}, {'s', "d", 4}},
       "b=2 d=4 "},
      {"then the gap before it",
       {{'s', "a", 1}, {'s', "b", 2}, {'s', "c", 3}, {'r', "a"}, {'r', "c"}, {'s', "d", 4}, {'s', "e", 5}},
       "e=5 b=2 d=4 "},
      {"with no gap left a key goes to the end",
       {{'s', "a", 1}, {'r', "a"}, {'s', "b", 2}, {'s', "c", 3}},
       "b=2 c=3 "},
      {"removing an absent key changes nothing", {{'s', "a", 1}, {'r', "x"}, {'s', "b", 2}}, "a=1 b=2 "},
      {"a removed key set again takes the freed place",
       {{'s', "a", 1}, {'s', "b", 2}, {'r', "a"}, {'s', "a", 7}},
       "a=7 b=2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InsertionOrderMap<std::string, int> map;
    for (const OrderStep& s : c.steps) {
      if (s.op == 's') map.Set(s.key, s.value);
      else map.Remove(s.key);
    }
    EXPECT_EQ(Walk(map), c.order);
    std::string viaForEach;
    // ForEach and the range-for loop have to skip the gaps in the same way, so both are held to
    // the same text.
    map.ForEach([&](const std::string& k, int v) { viaForEach += k + "=" + std::to_string(v) + " "; });
    EXPECT_EQ(viaForEach, c.order);
  }
}

TEST(InsertionOrderMapTest, FindAndEndReadLikeAStandardMap) {
  InsertionOrderMap<std::string, int> map;
  map.Set("a", 1);
  map.Set("b", 2);
  // Removing the first entry leaves a gap at the front. find must not return it, and size counts
  // the live entries, 1, and not the places in use.
  map.Remove("a");
  EXPECT_EQ(map.find("a"), map.end());
  ASSERT_NE(map.find("b"), map.end());
  EXPECT_EQ(map.find("b")->second, 2);
  EXPECT_EQ(map.size(), 1u);
}

// ---- the record -----------------------------------------------------------

class StageRecordTest : public ::testing::Test {
 protected:
  GameSaveDataCommandManager record;
  int refreshes = 0;
  void SetUp() override {
    // The manager holds no record until InitData is called, and stores made before that are
    // ignored, as the manager without a record shows further down.
    record.InitData();
    record.OnRecordChanged = [this] { ++refreshes; };
  }
  // The refreshes `change` made.
  template <typename Fn>
  int RefreshesOf(Fn&& change) {
    // Only the difference is returned, so refreshes made while a case was being prepared do not
    // count.
    const int before = refreshes;
    change();
    return refreshes - before;
  }
};

TEST_F(StageRecordTest, EachChangeRefreshesTheLineOnScreenOnlyWhenItCouldAlterTheStage) {
  struct Case {
    const char* what;
    // A nullptr here makes an empty std::function, which throws when called, so the loop tests it
    // first.
    std::function<void(GameSaveDataCommandManager&)> before;
    std::function<void(GameSaveDataCommandManager&)> change;
    // A refresh does not simply mean that the record changed. Removing all effects, an absent
    // character or an absent background refreshes although nothing was there, while rewriting a
    // background's alpha or rectangle does not, although the text changes. Kinds, looping sounds,
    // fade-outs and single effects refresh on removal or rewrite only when the entry exists, and a
    // kind with an empty text counts as nothing to rewrite.
    int refreshes;
  } cases[] = {
      {"adding a kind", nullptr, [](auto& r) { r.AddCommandInfo(K::BGM, "id:1"); }, 1},
      {"removing a present kind", [](auto& r) { r.AddCommandInfo(K::BGM, "id:1"); },
       [](auto& r) { r.RemoveCommandInfo(K::BGM); }, 1},
      {"removing an absent kind", nullptr, [](auto& r) { r.RemoveCommandInfo(K::BGM); }, 0},
      {"rewriting an absent kind", nullptr, [](auto& r) { r.UpdateCommandInfo(K::FG, 1.0f); }, 0},
      {"rewriting an empty kind", [](auto& r) { r.AddCommandInfo(K::FG, ""); },
       [](auto& r) { r.UpdateCommandInfo(K::FG, 1.0f); }, 0},
      {"rewriting a present kind", [](auto& r) { r.AddCommandInfo(K::FG, "n:1 a:0"); },
       [](auto& r) { r.UpdateCommandInfo(K::FG, 1.0f); }, 1},
      {"the main camera", nullptr, [](auto& r) { r.AddMainCameraCommandInfo({1, 2, 3}, {1, 1, 1}); }, 1},
      {"a looping sound", nullptr, [](auto& r) { r.AddLoopSECommandInfo("ch1", "id:3"); }, 1},
      {"removing an absent looping sound", nullptr, [](auto& r) { r.RemoveLoopSECommandInfo("ch1"); }, 0},
      {"a fade-out", nullptr, [](auto& r) { r.AddFadeOutCommandInfo(3, "f"); }, 1},
      {"removing an absent fade-out", nullptr, [](auto& r) { r.RemoveFadeOutCommandInfo(3); }, 0},
      {"an effect's flag change when it is not recorded", nullptr,
       [](auto& r) { r.UpdateEffectCommandInfo(4, "flag:1"); }, 0},
      {"an effect's flag change", [](auto& r) { r.AddEffectCommandInfo(4, "e"); },
       [](auto& r) { r.UpdateEffectCommandInfo(4, "flag:1"); }, 1},
      {"removing every effect", nullptr, [](auto& r) { r.RemoveAllEffectCommandInfo(); }, 1},
      {"removing an absent character", nullptr, [](auto& r) { r.RemoveRoleCommandInfo("nobody"); }, 1},
      {"removing an absent background", nullptr, [](auto& r) { r.RemoveBGCommandInfo("9"); }, 1},
      {"a background's alpha", [](auto& r) { r.AddBGCommandInfo("1", "a:0 x:1"); },
       [](auto& r) { r.UpdateBGCommandInfo("1", 1.0f); }, 0},
      {"a background's rectangle", [](auto& r) { r.AddBGCommandInfo("1", "a:0 x:1"); },
       [](auto& r) { r.UpdateBGCommandInfo("1", SaveCommandRect{1, 2, 3, 4}); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // InitData starts an empty record for each case but keeps OnRecordChanged, which was set once
    // in SetUp. If it dropped the callback, every case would count 0.
    record.InitData();
    if (c.before) c.before(record);
    EXPECT_EQ(RefreshesOf([&] { c.change(record); }), c.refreshes);
  }
  // Without a record nothing is stored and nothing refreshes.
  GameSaveDataCommandManager none;
  // InitData is deliberately not called on this manager. Its callback is set, so a refresh made
  // without a record would be counted.
  none.OnRecordChanged = [this] { ++refreshes; };
  EXPECT_EQ(RefreshesOf([&] { none.AddCommandInfo(K::BGM, "x"); }), 0);
  EXPECT_FALSE(none.HasCommonadInfo(K::BGM));
  EXPECT_TRUE(none.GetCommandList().empty());
}

TEST_F(StageRecordTest, RewritesTouchOnlyTheirPart) {
  record.AddCommandInfo(K::FG, "name:fg1 a:0 imme:true");
  record.UpdateCommandInfo(K::FG, 1.0f);
  // Find gives a pointer that is null for an absent kind. The fallback to an empty text turns a
  // missing entry into a failed comparison instead of a null dereference.
  EXPECT_EQ(record.Record()->CommandDic.Find(K::FG) ? *record.Record()->CommandDic.Find(K::FG) : "",
            "name:fg1 a:1 imme:true");
  record.UpdateCommandInfo(K::FG, 0.25f);
  EXPECT_EQ(*record.Record()->CommandDic.Find(K::FG), "name:fg1 a:0.25 imme:true");

  // This text has no alpha field to rewrite, yet it is still split and joined again, which removes
  // the outer spaces.
  record.AddCommandInfo(K::Item, " name:it ");
  record.UpdateCommandInfo(K::Item, 1.0f);
  EXPECT_EQ(*record.Record()->CommandDic.Find(K::Item), "name:it") << "re-joined and trimmed";

  record.AddCommandInfo(K::AdjustLayer, "layer:1");
  // The text overload replaces the whole entry, where the number overload changes only the alpha
  // field.
  record.UpdateCommandInfo(K::AdjustLayer, std::string_view("layer:3"));
  EXPECT_EQ(*record.Record()->CommandDic.Find(K::AdjustLayer), "layer:3");

  record.AddEffectCommandInfo(7, "id:7 name:rain");
  // The flag change is appended behind a '~' and the effect's own text stays in front. The replay
  // plan later cuts at that mark to make two steps.
  record.UpdateEffectCommandInfo(7, "flag:2");
  EXPECT_EQ(*record.Record()->EffectCommandDic.Find(7), "id:7 name:rain~flag:2");

  record.AddBGCommandInfo("3", "x:0 y:0 width:1 height:1 a:0 a:0");
  // The rectangle fills x, y, width and height and leaves both alpha fields alone; the call after
  // it then changes the first of the two.
  record.UpdateBGCommandInfo("3", SaveCommandRect{10, 20.5f, 30, 40});
  record.UpdateBGCommandInfo("3", 1.0f);
  EXPECT_EQ(record.GetBGCommandInfo("3"), "x:10 y:20.5 width:30 height:40 a:1 a:0") << "only the first alpha";
  // Repeating the same rewrite shows that the field is replaced in place and not appended each
  // time.
  for (int i = 0; i < 3; ++i) record.UpdateBGCommandInfo("3", 1.0f);
  EXPECT_EQ(record.GetBGCommandInfo("3"), "x:10 y:20.5 width:30 height:40 a:1 a:0") << "a rewrite never grows it";
  EXPECT_EQ(record.GetBGCommandInfo("absent"), "");
  EXPECT_EQ(record.GetRoleCommandInfo("absent"), "");

  // The third components, 9 and 7, are not written: the camera entry carries only x and y of the
  // position and the scale.
  record.AddMainCameraCommandInfo({12, -3.5f, 9}, {1.25f, 1, 7});
  EXPECT_EQ(*record.Record()->CommandDic.Find(K::MainCamera), "posx:12 posy:-3.5 scalex:1.25 scaley:1");
}

TEST_F(StageRecordTest, TheListFormFollowsTheKindsThenEachMapInOrder) {
  EXPECT_TRUE(record.GetCommandList().empty()) << "an empty record";
  record.AddCommandInfo(K::TalkType, "talktype:2");
  record.AddCommandInfo(K::BGM, "id:1");
  record.AddCommandInfo(K::TalkType, "talktype:1");  // keeps its place
  record.AddLoopSECommandInfo("ch1", "id:5");
  record.AddFadeOutCommandInfo(-3, "fade");
  record.AddEffectCommandInfo(2, "fx");
  // Characters and cut-ins share one map; their field counts (25 and 10)
  // tell them apart, whatever "c_" their paths or names hold.
  const std::string role = "alys=role/c_marsh" + std::string(23, '=');
  const std::string cutin = "c_group=1" + std::string(8, '=');
  record.AddRoleCommandInfo("alys", role);
  record.AddRoleCommandInfo("group1", cutin);
  record.AddBGCommandInfo("17", "b+17");
  // The kinds come first in the order they were first added, followed by looping sounds,
  // fade-outs, effects, the shared character map and the backgrounds. Only the texts are listed:
  // map keys such as "ch1" or -3 do not appear.
  EXPECT_EQ(record.GetCommandList(), (Strings{"TalkType|talktype:1", "BGM|id:1", "loopse|id:5", "fadeout|fade",
                                              "effect|fx", "role|" + role, "cutin|" + cutin, "bg|b+17"}));
  // While BGListText is unset the background's text is listed as stored, as the check above shows.
  // Once set, its result is listed in place of that text.
  record.BGListText = [](std::string_view text) { return std::string(text) + "+seed0"; };
  EXPECT_EQ(record.GetCommandList().back(), "bg|b+17+seed0") << "the stage writes the background's list form";
}

TEST_F(StageRecordTest, TheCopyCarriesTheKindsLoopingSoundsAndEffectsOnly) {
  record.AddCommandInfo(K::BGM, "id:1");
  record.AddLoopSECommandInfo("ch", "l");
  record.AddFadeOutCommandInfo(1, "f");
  record.AddEffectCommandInfo(1, "e");
  record.AddRoleCommandInfo("r", "r=1");
  record.AddBGCommandInfo("1", "b");
  const int before = refreshes;
  // The caller owns the copy. It is no full snapshot: fade-outs, characters and backgrounds are
  // left empty in it, and making it must not refresh the line.
  std::unique_ptr<GameSaveDataCommand> copy = record.Copy();
  EXPECT_EQ(refreshes, before);
  EXPECT_EQ(copy->CommandDic.Size(), 1u);
  EXPECT_EQ(copy->LoopSECommandDic.Size(), 1u);
  EXPECT_EQ(copy->EffectCommandDic.Size(), 1u);
  EXPECT_TRUE(copy->FadeOutCommandDic.Empty());
  EXPECT_TRUE(copy->RoleCommandDic.Empty());
  EXPECT_TRUE(copy->BGCommandDic.Empty());
  EXPECT_EQ(record.Record()->BGCommandDic.Size(), 1u) << "the source is unchanged";
}

TEST(StageRecordOwnAddTest, TheRecordsOwnStoreMarksTheReplayImmediate) {
  GameSaveDataCommand r;
  // This is the record's own AddCommandInfo, which appends replay fields: "t:0" for the slide,
  // "alpha:1" for FG and "imme:true" for all three. The manager's method of the same name, used in
  // the tests above, stores the text as given.
  r.AddCommandInfo(K::SlideTween, "dir:Left");
  r.AddCommandInfo(K::FG, "name:f");
  r.AddCommandInfo(K::BGM, "id:2");
  EXPECT_EQ(*r.CommandDic.Find(K::SlideTween), "dir:Left t:0 imme:true");
  EXPECT_EQ(*r.CommandDic.Find(K::FG), "name:f alpha:1 imme:true");
  EXPECT_EQ(*r.CommandDic.Find(K::BGM), "id:2 imme:true");
}

TEST(StageRecordNumbersTest, NumbersAreWrittenInTheirShortestForm) {
  EXPECT_EQ(GameSaveDataCommand::NumberText(3), "3");
  EXPECT_EQ(GameSaveDataCommand::NumberText(-0.5f), "-0.5");
  EXPECT_EQ(GameSaveDataCommand::NumberText(0.1f), "0.1");
  // The exact comparison is intended: the shortest text must still have enough digits to give back
  // the same float, not just a close one.
  EXPECT_EQ(std::stof(GameSaveDataCommand::NumberText(1.0f / 3)), 1.0f / 3) << "reads back to the same float";
}

// ---- the replay -----------------------------------------------------------

TEST(StageReplayTest, AnEntryIsSplitAtItsFirstBarOnly) {
  struct Case {
    std::string entry;
    bool parses;
    // When an entry does not parse these two stay empty and are not compared, since the loop moves
    // on after checking the parse result.
    std::string kind, text;
  } cases[] = {
      {"TalkType|talktype:2", true, "TalkType", "talktype:2"},
      {"Talk|name:A content:one | two", true, "Talk", "name:A content:one | two"},
      {"BGM|", true, "BGM", ""},
      {"BGM||", true, "BGM", "|"},
      {"no bar", false, "", ""},
      {"|no kind", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    std::optional<SaveCommandEntry> e = ParseSaveCommandEntry(c.entry);
    ASSERT_EQ(e.has_value(), c.parses);
    if (!e) continue;
    EXPECT_EQ(e->Kind, c.kind);
    EXPECT_EQ(e->Text, c.text);
    // Joining must restore the entry exactly, even for "BGM||", where the first bar ends the kind
    // and the second belongs to the text.
    EXPECT_EQ(SaveCommandEntryText(e->Kind, e->Text), c.entry) << "and joins back to the same entry";
  }
}

TEST(StageReplayTest, TheReplayKeepsTheListOrderWithTheMainCameraLast) {
  testsupport::LogCapture log;
  // The camera stands first here so that its move to the end shows. Three entries yield no step:
  // "Shake" has no replay class and is passed over, "broken entry" has no bar and is logged, and
  // the effect with two flag changes is logged and dropped whole.
  const Strings list = {"MainCamera|posx:1 posy:2 scalex:1 scaley:1",
                        "TalkType|talktype:2",
                        "ControlTextUI|control:1",
                        "Shake|x:3",
                        "TextPos|ax:12 bx:40",
                        "broken entry",
                        "TalkCenter|ax:1 bx:2",
                        "Talk|name:A content:a|b",
                        "effect|fx1",
                        "effect|fx2~flag:1",
                        "effect|fx3~f1~f2",
                        "bg|b+0"};
  testsupport::RegisterSaveReplayKinds();
  const std::vector<SaveCommandReplayStep> steps = PlanSaveCommandReplay(list);
  // Of the twelve entries nine remain, and "fx2~flag:1" becomes two steps, the effect and then its
  // flag change, which makes ten. The flag step comes directly after its effect.
  const std::vector<SaveCommandReplayStep> expected = {
      {"TalkTypeAction", "talktype:2"},    {"TalkUIControAction", "control:1"},
      {"TalkPosAction", "ax:12 bx:40"},    {"TextCenterAction", "ax:1 bx:2"},
      {"TalkAction", "name:A content:a|b"}, {"EffectAction", "fx1"},
      {"EffectAction", "fx2"},             {"FlagEffectAction", "flag:1"},
      {"BGCreateAction", "b+0"},           {"MainCameraRecordAction", "posx:1 posy:2 scalex:1 scaley:1"},
  };
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(log.Count("\"broken entry\" is not a kind word and a text"), 1);
  EXPECT_EQ(log.Count("more than one flag change"), 1);
  // An empty class name is the answer for a kind that is not replayed, which is why "Shake" left
  // no step above.
  EXPECT_EQ(SaveCommandReplayClass("Shake"), "");
  EXPECT_EQ(SaveCommandReplayClass("loopse"), "PlaySoundAction");
}

TEST(StageReplayTest, TheRecordsOwnListReplaysWhole) {
  GameSaveDataCommandManager record;
  record.InitData();
  record.AddCommandInfo(K::TalkType, "talktype:0");
  record.AddCommandInfo(K::ControlTextUI, "control:1");
  // The list entry becomes "TextPos|ax:1|2 bx:3". Splitting at the last bar, or at each one, would
  // cut the text at the wrong place.
  record.AddCommandInfo(K::TextPos, "ax:1|2 bx:3");
  testsupport::RegisterSaveReplayKinds();
  const std::vector<SaveCommandReplayStep> steps = PlanSaveCommandReplay(record.GetCommandList());
  // The test has to stop here on a wrong count, because steps[2] below would otherwise read past
  // the end.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[2].Text, "ax:1|2 bx:3") << "a text holding '|' comes back whole";
}

}  // namespace
}  // namespace avg
