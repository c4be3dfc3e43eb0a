// The random choice of the start-up loading screen.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "src/screens/loading/UIPreloadForms.h"
#include "src/ui/BaseUIForm.h"
#include "src/ui/GameCommonFunc.h"
#include "tests/src/loading/LoadingFixture.h"

namespace loadingtest {
namespace {

using avg::GameCommonFunc;

// Needs no scene, because the draw only picks a form class. The random source is shared by the
// whole process, so the tests that draw go through Draws, which seeds it first.
class PreloadDrawTest : public ::testing::Test {
 protected:
  // Without this, tests run later in the same process would start from the last seed used here.
  void TearDown() override { engine::Random::SetDefaultSeed(engine::Random::kDefaultSeed); }

  // Reseeds on every call, so a result depends on seed and count alone, and a second call restarts
  // the sequence instead of continuing it.
  static std::vector<std::string> Draws(std::uint64_t seed, int count) {
    engine::Random::SetDefaultSeed(seed);
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(GameCommonFunc::CreateRandomPreloadUIType(avg::PreloadFormTypes()).Key());
    return keys;
  }
};

TEST_F(PreloadDrawTest, TheTwelveClassesHaveTheirLowerCaseKeysAndMakeLoadingScreens) {
  for (std::size_t i = 0; i < avg::PreloadFormTypes().size(); ++i) {
    // Both lists are walked with one index, which also pins their order; the next test looks up
    // keys by the drawn integer.
    const avg::FormClass& type = avg::PreloadFormTypes()[i];
    SCOPED_TRACE(kPreloadKeys[i]);
    EXPECT_EQ(type.Key(), kPreloadKeys[i]);
    std::shared_ptr<avg::BaseUIForm> form = type.Create();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->UIName(), kPreloadKeys[i]);
    auto* screen = dynamic_cast<avg::uipreload*>(form.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isOpenMask());
    EXPECT_TRUE(screen->isAutoClear());
    EXPECT_EQ(screen->GetFormShowMode(), avg::UIFormShowMode::Normal);
    ASSERT_TRUE(screen->GetPreLoadList().has_value());
    EXPECT_EQ(*screen->GetPreLoadList(), std::vector<std::string>{"image/preload"});
  }
  EXPECT_EQ(avg::FormClass::Of<avg::uipreload>().Key(), "uipreload");
}

// The draw is one integer 0..11 from the shared source, mapped in this order.
TEST_F(PreloadDrawTest, EachDrawIsTheScreenAtTheSharedSourcesNextIntegerBelowTwelve) {
  const std::uint64_t seed = 20240611;
  // A second generator with the same seed stays in step only while a draw takes exactly one
  // number. One extra number taken would shift the later draws, which 600 of them make plain.
  engine::Random mirror(seed);
  const std::vector<std::string> keys = Draws(seed, 600);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int n = mirror.Range(0, 12);
    ASSERT_EQ(keys[i], kPreloadKeys[static_cast<std::size_t>(n)]) << "draw " << i;
  }
}

TEST_F(PreloadDrawTest, DrawsSpreadEvenlyOverTheTwelveScreens) {
  for (std::uint64_t seed : {std::uint64_t{1}, std::uint64_t{77}, engine::Random::kDefaultSeed}) {
    SCOPED_TRACE(seed);
    std::map<std::string, int> counts;
    for (const std::string& key : Draws(seed, 12000)) ++counts[key];
    // Checked before the loop below, since counts[key] would itself add a missing key with a count
    // of 0.
    ASSERT_EQ(counts.size(), 12u) << "every screen is drawn";
    for (const char* key : kPreloadKeys) {
      // 1000 expected; the band is many standard deviations (about 30) wide.
      EXPECT_GT(counts[key], 800) << key;
      EXPECT_LT(counts[key], 1200) << key;
    }
  }
}

TEST_F(PreloadDrawTest, ASeededRunRepeatsAndAnotherSeedDiffers) {
  const std::vector<std::string> first = Draws(4242, 40);
  EXPECT_EQ(Draws(4242, 40), first);
  EXPECT_NE(Draws(4243, 40), first);
}

}  // namespace
}  // namespace loadingtest
