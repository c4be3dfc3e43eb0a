#include <gtest/gtest.h>

#include <string>

#include "MovieFixture.h"
#include "engine/audio/AudioSystem.h"

using namespace engine;
using namespace movietest;

namespace {

class MoviePlayerTest : public MovieTest {};

TEST_F(MoviePlayerTest, ReachesPlayEndAfterItsLengthInFrames) {
  struct Case {
    int fps;
    int pictures;
    float speed;
    int frames;  // game frames at 30 a second until PlayEnd
  };
  const Case cases[] = {
      {30, 30, 1, 30},  // 1 s
      {10, 10, 1, 30},  // 1 s at a movie rate below the game's
      {24, 12, 1, 15},  // 0.5 s
      {30, 30, 2, 15},  // 1 s at double speed
      {10, 15, 2, 23},  // 1.5 s at double speed: 22.5 frames, ends on the 23rd
      {10, 5, 0.5f, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps, " + std::to_string(c.pictures) + " pictures, speed " +
                 std::to_string(c.speed));
    MovieSpec shape;
    shape.fps = c.fps;
    shape.pictures = c.pictures;
    player->SetData(MakeMovie(shape));
    player->SetSpeed(c.speed);
    player->Play();
    EXPECT_EQ(player->Status(), MovieStatus::Playing);
    Frame(c.frames - 1);
    EXPECT_EQ(player->Status(), MovieStatus::Playing) << "one frame short of its length";
    Frame();
    EXPECT_EQ(player->Status(), MovieStatus::PlayEnd);
    EXPECT_EQ(ShownPicture(), (c.pictures - 1) % static_cast<int>(kPalette.size())) << "the last picture stays";
    Frame(10);
    EXPECT_EQ(player->Status(), MovieStatus::PlayEnd);
  }
}

TEST_F(MoviePlayerTest, ShowsThePictureDueAtTheClock) {
  MovieSpec shape;  // 10 pictures at 10 fps: picture k from k/10 s
  const auto movie = MakeMovie(shape);
  struct Case {
    float speed;
    int frames;
    int picture;
  };
  const Case cases[] = {
      {1, 0, 0},   // on Play's return
      {1, 1, 0},   // 1/30 s
      {1, 3, 1},   // 0.1 s: exactly when picture 1 is due
      {1, 4, 1},   // 0.133 s
      {1, 14, 4},  // 0.467 s
      {1, 29, 9},  // 0.967 s
      {2, 4, 2},   // 0.267 s
      {2, 10, 6},  // 0.667 s
      {0.5f, 8, 1},  // 0.133 s
      {0.5f, 20, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + " after " + std::to_string(c.frames) + " frames");
    player->SetData(movie);
    player->SetSpeed(c.speed);
    player->Play();
    ASSERT_EQ(player->Status(), MovieStatus::Playing);
    Frame(c.frames);
    EXPECT_EQ(player->Target()->Width(), shape.width);
    EXPECT_EQ(player->Target()->Height(), shape.height);
    EXPECT_EQ(ShownPicture(), c.picture)
        << "pixel " << Text(PixelAt(*player->Target(), shape.width / 2, shape.height / 2));
  }
}

TEST_F(MoviePlayerTest, EveryPictureDueAtAFrameIsShownThere) {
  // The file keeps picture times rounded to milliseconds, so a picture due
  // exactly at a frame may be stored a fraction of a millisecond after it:
  // it is still that frame's picture, not the next frame's (which would skip
  // it). Frame f shows picture f * fps / clock rounded down; the texture
  // changes exactly when that picture does.
  struct Case {
    int fps, pictures, clock;
  };
  const Case cases[] = {
      {30, 150, 30},  // 5 s: each of the 150 pictures on its own frame
      {30, 150, 60},  // each picture on two frames, written once
      {24, 48, 60},
      {25, 50, 30},
      {60, 60, 30},   // every other picture is due between frames and skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps movie on a " + std::to_string(c.clock) + " fps clock");
    MovieSpec shape;
    shape.width = 32;
    shape.height = 16;
    shape.fps = c.fps;
    shape.pictures = c.pictures;
    shape.audio = false;
    rt->SetTargetFrameRate(c.clock);
    player->SetData(MakeMovie(shape));
    player->Play();
    ASSERT_EQ(player->Status(), MovieStatus::Playing);
    const int frames = c.pictures * c.clock / c.fps;
    int written = 1, expected = 1, last = 0, wrong = 0;
    std::uint64_t version = player->Target()->Version();
    for (int f = 1; f < frames; ++f) {
      Frame();
      ASSERT_EQ(player->Status(), MovieStatus::Playing) << "frame " << f;
      const int due = f * c.fps / c.clock;
      const bool changed = player->Target()->Version() != version;
      version = player->Target()->Version();
      written += changed ? 1 : 0;
      expected += due != last ? 1 : 0;
      if (ShownPicture() != due % static_cast<int>(kPalette.size()) || changed != (due != last)) {
        ADD_FAILURE() << "frame " << f << " shows " << ShownPicture() << (changed ? " (new)" : " (held)")
                      << ", picture " << due << " is due";
        if (++wrong == 5) break;
      }
      last = due;
    }
    EXPECT_EQ(written, expected) << "pictures written to the texture";
    Frame();
    EXPECT_EQ(player->Status(), MovieStatus::PlayEnd) << "after " << frames << " frames";
  }
}

TEST_F(MoviePlayerTest, TextureIsWrittenOnlyWhenThePictureChanges) {
  MovieSpec shape;
  player->SetData(MakeMovie(shape));
  player->Play();
  const auto v0 = player->Target()->Version();
  Frame(2);  // picture 0 still due
  EXPECT_EQ(player->Target()->Version(), v0);
  Frame();  // picture 1
  EXPECT_GT(player->Target()->Version(), v0);
}

TEST_F(MoviePlayerTest, PauseHoldsThePictureAndResumeGoesOn) {
  player->SetData(MakeMovie({}));
  player->Play();
  Frame(4);
  ASSERT_EQ(ShownPicture(), 1);
  player->Pause(true);
  EXPECT_TRUE(player->IsPaused());
  Frame(40);
  EXPECT_EQ(player->Status(), MovieStatus::Playing);
  EXPECT_EQ(ShownPicture(), 1);
  player->Pause(false);
  Frame(3);  // 0.233 s of movie
  EXPECT_EQ(ShownPicture(), 2);
  Frame(23);
  EXPECT_EQ(player->Status(), MovieStatus::PlayEnd);
}

TEST_F(MoviePlayerTest, StopEndsPlaybackAndPlayStartsOver) {
  player->SetData(MakeMovie({}));
  player->Play();
  Frame(14);
  ASSERT_EQ(ShownPicture(), 4);
  player->Stop();
  EXPECT_EQ(player->Status(), MovieStatus::Stop);
  Frame(40);
  EXPECT_EQ(player->Status(), MovieStatus::Stop);
  EXPECT_EQ(ShownPicture(), 4) << "the last picture stays on the texture";
  player->Play();
  EXPECT_EQ(player->Status(), MovieStatus::Playing);
  EXPECT_EQ(ShownPicture(), 0);
  Frame(30);
  EXPECT_EQ(player->Status(), MovieStatus::PlayEnd);
  player->Play();  // after the end as well
  EXPECT_EQ(player->Status(), MovieStatus::Playing);
  EXPECT_EQ(ShownPicture(), 0);
}

TEST_F(MoviePlayerTest, PlayingAgainMidwayStartsOver) {
  player->SetData(MakeMovie({}));
  player->Play();
  Frame(20);
  player->Play();
  Frame(29);
  EXPECT_EQ(player->Status(), MovieStatus::Playing);
  Frame();
  EXPECT_EQ(player->Status(), MovieStatus::PlayEnd);
}

TEST_F(MoviePlayerTest, StatusNumbersAreTheContract) {
  EXPECT_EQ(static_cast<int>(MovieStatus::Stop), 0);
  EXPECT_EQ(static_cast<int>(MovieStatus::Preparing), 3);
  EXPECT_EQ(static_cast<int>(MovieStatus::Playing), 5);
  EXPECT_EQ(static_cast<int>(MovieStatus::PlayEnd), 6);
  EXPECT_EQ(static_cast<int>(MovieStatus::Error), 7);
  EXPECT_EQ(static_cast<int>(MovieStatus::Stopping), 8);
  EXPECT_EQ(player->Status(), MovieStatus::Stop);
}

TEST_F(MoviePlayerTest, SetDataStopsWhatIsPlaying) {
  player->SetData(MakeMovie({}));
  player->Play();
  Frame(5);
  player->SetData(MakeMovie({}));
  EXPECT_EQ(player->Status(), MovieStatus::Stop);
}

TEST_F(MoviePlayerTest, AMovieWithoutSoundPlaysToItsEnd) {
  MovieSpec shape;
  shape.audio = false;
  AudioSystem audio(AudioOutputMode::HeadlessPull);
  player->SetData(MakeMovie(shape));
  player->Play();
  EXPECT_EQ(player->Status(), MovieStatus::Playing);
  EXPECT_EQ(audio.Mixer().ActiveVoices(), 0);
  Frame(30);
  EXPECT_EQ(player->Status(), MovieStatus::PlayEnd);
}

TEST_F(MoviePlayerTest, ACopyPlaysOntoATextureOfItsOwn) {
  player->SetData(MakeMovie({}));
  GameObject* copy = GameObject::Instantiate(*root);
  auto* other = copy->GetComponent<MoviePlayer>();
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other->Target(), player->Target());
  ASSERT_TRUE(other->HasData());
  other->Play();
  Frame(14);
  EXPECT_EQ(other->Status(), MovieStatus::Playing);
  EXPECT_EQ(PaletteIndex(PixelAt(*other->Target(), 5, 5)), 4);
  EXPECT_EQ(player->Target()->Width(), 0) << "the original has not played";
}

}  // namespace
