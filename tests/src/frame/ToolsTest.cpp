/*
 * Exercises the small helpers around the game frame: text splitting and joining, number
 * conversion, type lookup by name, child destruction, named hooks, log markup and the MD5 key.
 * Most are static calls checked by their return value. Hooks and the debug console keep state
 * between calls, so their tests depend on the order of steps and compare counts before and after.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/ConsoleDebug.h"
#include "src/core/CorvexExtensions.h"
#include "src/core/CorvexToolExtensions.h"
#include "src/core/KHook.h"
#include "src/core/KTool.h"
#include "src/core/Singleton.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"

namespace avg {
namespace {

TEST(KToolTest, SplitTrimsSkipsEmptyPiecesAndConverts) {
  // Pieces are trimmed before conversion, and the empty one between the two bars is dropped rather
  // than read as 0.
  EXPECT_EQ(KTool::Split<int>(" 1 | 2 || 3 "), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(KTool::Split<int>("").empty());
  // The second argument is a set of separator characters, each of which splits on its own.
  EXPECT_EQ(KTool::Split<int>("4,5;6", ",;"), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(KTool::Split<std::string>("a | b"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(KTool::Split<float>("1.5|-2"), (std::vector<float>{1.5f, -2.0f}));
  // A piece that is not empty but cannot be converted throws; it is not skipped.
  EXPECT_THROW(KTool::Split<int>("1|x"), std::invalid_argument);
}

TEST(KToolTest, DictionariesSplitAndJoin) {
  // The blank piece is skipped and a repeated key keeps its last value, so a ends as 3 and not 1.
  auto dict = KTool::SplitToDict<std::string, int>("a:1|b:2| |a:3", '|', ':');
  EXPECT_EQ(dict, (std::map<std::string, int>{{"a", 3}, {"b", 2}}));
  EXPECT_TRUE((KTool::SplitToDict<std::string, int>("", '|', ':').empty()));
  // Joining puts a separator after the last pair too. Splitting ignores the empty piece this
  // leaves, so the round trip below gives the same map.
  std::string joined = KTool::DictToSplitStr(dict, '|', ':');
  EXPECT_EQ(joined, "a:3|b:2|");
  EXPECT_EQ((KTool::SplitToDict<std::string, int>(joined, '|', ':')), dict);
  EXPECT_THROW((KTool::SplitToDict<std::string, int>("a:x", '|', ':')), std::invalid_argument);
}

TEST(KToolTest, ToInt32AndSequenceHelpers) {
  // Empty text counts as 0, unlike other text that is no number, which throws.
  EXPECT_EQ(CorvexExtensions::ToInt32(""), 0);
  EXPECT_EQ(CorvexExtensions::ToInt32("42"), 42);
  EXPECT_EQ(CorvexExtensions::ToInt32("-7"), -7);
  EXPECT_THROW(CorvexExtensions::ToInt32("1a"), std::invalid_argument);
  std::vector<std::string> keep = {"atlas/common", "ui/uimain"};
  EXPECT_TRUE(CorvexToolExtensions::KContains(keep, std::string("ui/uimain")));
  EXPECT_FALSE(CorvexToolExtensions::KContains(keep, std::string("ui/uitalk")));
  EXPECT_EQ(CorvexToolExtensions::KToList(keep), keep);
  EXPECT_EQ(&Singleton<std::vector<int>>::Instance(), &Singleton<std::vector<int>>::Instance());
}

TEST(KToolTest, FindTypeByFullName) {
  // Asks for the type by class first, so the lookup by name does not depend on other code having
  // done so.
  Type::Of<GameSystemManager>();
  const Type* found = KTool::FindType("avg::GameSystemManager");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name(), "GameSystemManager");
  EXPECT_EQ(KTool::FindType("avg::NoSuchType"), nullptr);
}

TEST(KToolTest, DestroyChildObjectsEmptiesTheParentAtOnce) {
  // Comes before the objects so that a runtime exists when they are created and until the test
  // ends.
  engine::Runtime rt;
  engine::GameObject* parent = engine::GameObject::Create("parent");
  engine::Ref<engine::GameObject> a = engine::GameObject::Create("a", parent);
  engine::GameObject::Create("b", parent);
  KTool::DestroyChildObjects(parent);
  // The children are detached immediately, before any frame has run. The check on a follows after
  // a frame, when the object itself must be gone.
  EXPECT_EQ(parent->ChildCount(), 0u);
  rt.RunFrames(1);
  EXPECT_FALSE(a.Alive());
  // A null parent is accepted and does nothing.
  KTool::DestroyChildObjects(nullptr);
}

// Handlers under one name run in the order they were added, and all of them run. The result is
// that of the last: true, then false gives false.
TEST(KHookTest, CombinedCallsGiveTheLastResult) {
  std::vector<std::string> calls;
  int first = KHook::AddHook("save", [&](const std::vector<std::any>& args) {
    calls.push_back("first " + std::to_string(std::any_cast<int>(args.at(0))));
    return true;
  });
  KHook::AddHook("save", [&](const std::vector<std::any>&) {
    calls.push_back("second");
    return false;
  });
  EXPECT_FALSE(KHook::DoHook("save", {std::any(7)}));
  EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "second"}));
  EXPECT_FALSE(KHook::DoHook("nothing", {}));
  // The id is a real one, but it belongs to "save", so that handler stays until the next call
  // removes it.
  KHook::RemoveHook("nothing", first);  // no entry: unchanged
  KHook::RemoveHook("save", first);
  calls.clear();
  // Called with no arguments: the first handler would throw from args.at(0) if it were still
  // registered.
  KHook::DoHook("save", {});
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

// The kind picks the colours of message and stack separately, so kinds 3 and 4 have a white
// message over a stack coloured like that of kind 2. Only kinds 0 and 2 of those listed reach the
// console.
TEST(HandleLogTest, MarksUpByKindAndFeedsTheConsoleWithErrorsAndWarnings) {
  struct Case {
    int type;
    const char* output;
    const char* stack;
    bool toConsole;
  };
  const Case cases[] = {
      {0, "<color=#A90404FF>m0</color>", "<color=#A90404FF>s0</color>", true},
      {2, "<color=#FFD800FF>m2</color>", "<color=#FFD800FF>s2</color>", true},
      {3, "<color=#FFFFFFFF>m3</color>", "<color=#FFD800FF>s3</color>", false},
      {4, "<color=#FFFFFFFF>m4</color>", "<color=#FFD800FF>s4</color>", false},
  };
  // One entry handles all rows, so each call must replace the output and stack of the row before.
  GameEntry entry;
  for (const Case& c : cases) {
    // The console's list is static and grows from row to row, so the check is on the difference:
    // one more or none.
    std::size_t before = ConsoleDebug::Names().size();
    entry.HandleLog("m" + std::to_string(c.type), "s" + std::to_string(c.type), c.type);
    EXPECT_EQ(entry.output, c.output) << c.type;
    EXPECT_EQ(entry.stack, c.stack) << c.type;
    EXPECT_EQ(ConsoleDebug::Names().size(), before + (c.toConsole ? 1 : 0)) << c.type;
    if (c.toConsole) {
      EXPECT_EQ(ConsoleDebug::Names().back(), c.output);
      EXPECT_EQ(ConsoleDebug::Messages().back(), c.stack);
      EXPECT_TRUE(ConsoleDebug::IsShow());
    }
  }
  // The same name again replaces its message.
  std::size_t count = ConsoleDebug::Names().size();
  // The name was added by the row of kind 0. The count stays the same and the message changes in
  // place, at the front.
  ConsoleDebug::Add("<color=#A90404FF>m0</color>", "newer");
  EXPECT_EQ(ConsoleDebug::Names().size(), count);
  EXPECT_EQ(ConsoleDebug::Messages().front(), "newer");
}

}  // namespace
}  // namespace avg

// The key is 16 upper-case hex digits, half the length of a full MD5. Two bytes are hashed for
// each UTF-16 unit, so "abc" goes in as six bytes; hashing its three UTF-8 bytes would give a
// different key.
TEST(KToolTest, Md5ShortKeyHashesTheUtf16Text) {
  struct Case {
    const char* text;
    const char* key;
  } cases[] = {{"", "8F00B204E9800998"},
               {"abc", "80C6B3FDA8E3DFC0"},
               {"隊士録_GARV", "8FD8F1DB913CAF6E"},
               {"😀", "5CAA0D142BEA1579"}};  // outside the basic plane: a surrogate pair
  for (auto& c : cases) EXPECT_EQ(avg::KTool::MD5_16bit(c.text), c.key) << c.text;
}
