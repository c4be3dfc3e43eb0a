#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "src/assets/tables/TableText.h"

namespace avg {
namespace {

TEST(TableTextTest, OwnedAndBorrowedTextsReadAlikeAndCopiesOwn) {
  TableTextStore store;
  store.Reserve(8);
  const std::string source = "a text longer than one store block would be if it were tiny";
  struct Case {
    const char* what;
    TableText text;
  };
  Case cases[] = {
      {"owned", TableText(source)},
      {"borrowed", store.Keep(source)},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.text, source) << c.what;
    EXPECT_EQ(c.text.size(), source.size()) << c.what;
    EXPECT_EQ(std::strlen(c.text.c_str()), source.size()) << c.what << ": NUL-terminated";
    EXPECT_NE(c.text.data(), source.data()) << c.what << ": never the caller's bytes";
    TableText copy = c.text;
    EXPECT_NE(copy.data(), c.text.data()) << c.what << ": a copy has its own bytes";
    EXPECT_EQ(copy, c.text) << c.what;
    const char* before = c.text.data();
    TableText moved = std::move(c.text);
    EXPECT_EQ(moved.data(), before) << c.what << ": a move keeps the bytes";
    EXPECT_TRUE(c.text.empty()) << c.what;
    EXPECT_STREQ(c.text.c_str(), "") << c.what;
  }
  TableText kept = store.Keep(source);
  TableText copy = kept;
  store.Clear();
  EXPECT_EQ(copy, source) << "a copy outlives the store";
}

TEST(TableTextTest, ComparesAssignsAndJoinsLikeAString) {
  TableText t;
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t, "");
  t = "bgm_title";
  EXPECT_EQ(t, "bgm_title");
  EXPECT_EQ(t, std::string("bgm_title"));
  EXPECT_EQ(t, std::string_view("bgm_title"));
  EXPECT_EQ(std::string("bgm_title"), t);
  EXPECT_NE(t, "bgm");
  EXPECT_LT(t, "bgm_z");
  EXPECT_GT(t, std::string("bgm"));
  EXPECT_EQ("<" + t + ">", "<bgm_title>");
  EXPECT_EQ(std::string("a/") + t, "a/bgm_title");
  std::string grown = "x";
  grown += t;
  EXPECT_EQ(grown, "xbgm_title");
  t = std::string("other");
  EXPECT_EQ(t.str(), "other");
  t = t;  // a self-assignment keeps the text
  EXPECT_EQ(t, "other");
  t = std::string_view("");
  EXPECT_TRUE(t.empty());
}

}  // namespace
}  // namespace avg
