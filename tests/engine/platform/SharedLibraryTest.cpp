// Libraries opened while running: a present library gives its functions,
// a missing library or function is refused with a reason that names it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/platform/SharedLibrary.h"

namespace {

TEST(SharedLibraryTest, APresentLibraryGivesItsFunctionsAndNamesWhatItLacks) {
  engine::SharedLibrary libc;
  std::string error;
  ASSERT_TRUE(libc.Open("libc.so.6", error)) << error;
  EXPECT_TRUE(libc.IsOpen());
  using Length = std::size_t (*)(const char*);
  auto length = reinterpret_cast<Length>(libc.Symbol("strlen", error));
  ASSERT_NE(length, nullptr) << error;
  EXPECT_EQ(length("seven.."), 7u);

  error.clear();
  EXPECT_EQ(libc.Symbol("no_such_function_anywhere", error), nullptr);
  EXPECT_NE(error.find("no_such_function_anywhere"), std::string::npos) << error;

  // Moved, the library stays open in its new owner only.
  engine::SharedLibrary moved = std::move(libc);
  EXPECT_TRUE(moved.IsOpen());
  EXPECT_FALSE(libc.IsOpen());  // NOLINT(bugprone-use-after-move): the moved-from state is what is checked
  EXPECT_NE(moved.Symbol("strlen", error), nullptr);
}

TEST(SharedLibraryTest, AMissingLibraryIsRefusedWithItsName) {
  engine::SharedLibrary missing;
  std::string error;
  EXPECT_FALSE(missing.Open("libavg-not-installed.so.1", error));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_NE(error.find("libavg-not-installed.so.1"), std::string::npos) << error;
  error.clear();
  EXPECT_EQ(missing.Symbol("strlen", error), nullptr);
  EXPECT_NE(error.find("not open"), std::string::npos) << error;
}

}  // namespace
