// The click mask's state and its taps while a movie plays.
#include <vector>

#include "tests/src/movie/GameMovieFixture.h"

namespace gamemovietest {
namespace {

using avg::ENUM_MASK_STATE;
using engine::MovieStatus;

TEST(GameMaskSystem, HoldsTheStateItIsGivenUntilReset) {
  avg::GameMaskSystem mask;
  EXPECT_EQ(mask.GetMaskState(), ENUM_MASK_STATE::None);
  // Each state replaces the one before without a reset between them; only `ResetMaskState` leads
  // back to None.
  for (ENUM_MASK_STATE s : {ENUM_MASK_STATE::Movie, ENUM_MASK_STATE::HideUI, ENUM_MASK_STATE::EffectPlay}) {
    mask.SetState(s);
    EXPECT_EQ(mask.GetMaskState(), s);
  }
  mask.ResetMaskState();
  EXPECT_EQ(mask.GetMaskState(), ENUM_MASK_STATE::None);
  EXPECT_EQ(static_cast<int>(ENUM_MASK_STATE::Movie), 1);
  EXPECT_EQ(static_cast<int>(ENUM_MASK_STATE::EffectPlay), 3);
}

TEST(GameMaskSystem, ATapWithoutARegistryDoesNothing) {
  // The mask stands alone here, with no scene started. Even in the Movie state, where a tap would
  // stop a movie, it must cope with having none to reach.
  avg::GameMaskSystem mask;
  mask.SetState(ENUM_MASK_STATE::Movie);
  mask.OnMaskClick();
  EXPECT_EQ(mask.GetMaskState(), ENUM_MASK_STATE::Movie);
}

TEST_F(GameMovieTest, OnlyATapInTheMovieStateStopsTheMovie) {
  struct Case {
    const char* what;
    ENUM_MASK_STATE state;
    bool stops;
  };
  const std::vector<Case> cases = {
      {"None", ENUM_MASK_STATE::None, false},
      {"EffectPlay", ENUM_MASK_STATE::EffectPlay, false},
      {"Movie", ENUM_MASK_STATE::Movie, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    movie->PlayMovie(kSampleMovie, nullptr, 0);
    // Set after `PlayMovie`, because starting a movie puts the mask into the Movie state itself
    // and would overwrite the row's value.
    Mask()->SetState(c.state);
    Mask()->OnMaskClick();
    EXPECT_EQ(Player()->Status(), c.stops ? MovieStatus::Stop : MovieStatus::Playing);
    EXPECT_EQ(MaskState(), c.state) << "a tap leaves the state to the movie player";
    // Stopping only marks the player; the per-frame check then ends the movie. The frame is needed
    // so the next row starts with nothing playing.
    movie->StopMovie();
    rt->RunFrames(1);
    EXPECT_FALSE(movie->IsPlay());
  }
}

}  // namespace
}  // namespace gamemovietest
