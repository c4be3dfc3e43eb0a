/*
 * Checks that screen-size text is parsed strictly, with 0 as the fallback, and pins the sizes, end
 * entries and values of shared constants, so that an entry lost from a list shows up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src/assets/GameSystemDefine.h"
#include "src/core/AppEngine.h"

namespace avg {
namespace {

TEST(GameSystemDefineTest, ScreenSizeTextParsesAsADecimalIntegerOrZero) {
  struct Case {
    std::optional<std::string> text;
    int value;
  };
  // The whole text has to be one number: trailing letters, a leading space, a second sign and a
  // value beyond int range give 0, the same as no text. A result of 0 therefore does not tell a
  // real zero from bad input.
  const std::vector<Case> cases = {
      {"1280", 1280}, {"720", 720}, {"-5", -5}, {"+7", 7}, {"", 0}, {std::nullopt, 0}, {"12a", 0},
      {"abc", 0},     {" 1", 0},    {"99999999999", 0},    {"+-1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AppEngine::ParseDecimal(c.text), c.value) << c.text.value_or("none");
}

TEST(GameSystemDefineTest, SharedListsAndNumbers) {
  EXPECT_EQ(GameSystemDefine::HISTORY_COUNT, 800);
  EXPECT_EQ(GameSystemDefine::SAVEDATA_COUNT, 100);
  EXPECT_EQ(GameSystemDefine::UNKNOWNTEXTVER, "?\n?\n?\n");
  EXPECT_EQ(GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK.size(), 12u);
  EXPECT_EQ(GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK[0], "行軍録5-garv") << "entry 0 is route character 1";
  EXPECT_EQ(GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK[11], "行軍録5-qirn");
  EXPECT_EQ(GameSystemDefine::FLAG_MARCHINGMURV_UNLOCK.back(), "行軍録VOSH終章");
  EXPECT_EQ(GameSystemDefine::PreLoadAssetBundle.size(), 30u);
  EXPECT_EQ(GameSystemDefine::PreLoadAssetBundle.front(), "atlas/common");
  EXPECT_EQ(GameSystemDefine::PreLoadAssetBundle.back(), "bytefile/appreciatecgdata");
  EXPECT_EQ(GameSystemDefine::MovieCameraSize, 4.5f);
}

}  // namespace
}  // namespace avg
