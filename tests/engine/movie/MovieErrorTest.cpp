#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "MovieFixture.h"
#include "engine/movie/MovieFile.h"

using namespace engine;
using namespace movietest;

namespace {

struct Span {
  std::size_t pos, size;
};

// Where each picture's data lies in the file.
std::vector<Span> VideoPackets(const std::vector<std::uint8_t>& file) {
  std::vector<Span> out;
  movie::MovieFileView view;
  std::string error;
  if (!movie::ReadMovieFile(file, 4096, view, error)) return out;
  for (const movie::Record& r : view.pictures)
    out.push_back({static_cast<std::size_t>(r.payload.data() - file.data()), r.payload.size()});
  return out;
}

class MovieErrorTest : public MovieTest {
 protected:
  // Plays `bytes` and checks it ends in Error with a logged message, never
  // in PlayEnd; `atPlay` asks for the Error within the Play call itself.
  void ExpectError(std::vector<std::uint8_t> bytes, bool atPlay) {
    Log::ResetCounts();
    player->SetData(std::move(bytes));
    player->Play();
    if (atPlay) {
      EXPECT_EQ(player->Status(), MovieStatus::Error);
    }
    for (int i = 0; i < 60 && player->Status() == MovieStatus::Playing; ++i) Frame();
    EXPECT_EQ(player->Status(), MovieStatus::Error);
    EXPECT_GE(Log::Count(LogLevel::Error), 1);
    EXPECT_NE(Log::LastLine(LogLevel::Error).find("Movie player"), std::string::npos)
        << Log::LastLine(LogLevel::Error);
    // Nothing more happens until the next Play.
    Frame(5);
    EXPECT_EQ(player->Status(), MovieStatus::Error);
  }

  // 20 pictures at 10 fps; at 320 x 180 they decode on several threads.
  std::vector<std::uint8_t> Good(int width = 64, int height = 48) {
    MovieSpec shape;
    shape.width = width;
    shape.height = height;
    shape.pictures = 20;
    return MakeMovie(shape);
  }
};

TEST_F(MovieErrorTest, GarbageBytesGiveErrorAtPlay) {
  struct Case {
    const char* what;
    std::function<std::vector<std::uint8_t>()> bytes;
  };
  const Case cases[] = {
      {"one byte", [] { return std::vector<std::uint8_t>{0x1a}; }},
      {"zeros", [] { return std::vector<std::uint8_t>(4096, 0); }},
      {"random, small", [] { return RandomBytes(200, 1); }},
      {"random, large", [] { return RandomBytes(300000, 2); }},
      {"text",
       [] {
         const std::string s = "this is not a movie, just some words in a file\n";
         std::vector<std::uint8_t> out;
         for (int i = 0; i < 50; ++i) out.insert(out.end(), s.begin(), s.end());
         return out;
       }},
      {"the container's magic, then random",
       [] {
         auto out = RandomBytes(20000, 3);
         const std::uint8_t magic[] = {'A', 'V', 'G', 'M', 'O', 'V', 'I', 'E', 1, 0};
         std::copy(std::begin(magic), std::end(magic), out.begin());
         return out;
       }},
      {"a good header, then random",
       [this] {
         auto out = Good();
         auto noise = RandomBytes(out.size(), 4);
         std::copy(noise.begin() + 200, noise.end(), out.begin() + 200);
         return out;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectError(c.bytes(), true);
  }
}

TEST_F(MovieErrorTest, NoDataGivesError) {
  struct Case {
    const char* what;
    bool setEmpty;
  };
  for (const Case c : {Case{"nothing set", false}, Case{"empty bytes", true}}) {
    SCOPED_TRACE(c.what);
    if (c.setEmpty) player->SetData({});
    ExpectError({}, true);
  }
}

TEST_F(MovieErrorTest, TruncatedBytesGiveError) {
  const auto good = Good();
  for (double keep : {0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.97}) {
    SCOPED_TRACE("keeping " + std::to_string(keep) + " of the file");
    auto cut = good;
    cut.resize(static_cast<std::size_t>(static_cast<double>(good.size()) * keep));
    ExpectError(std::move(cut), true);
  }
}

TEST_F(MovieErrorTest, DamagedContainerGivesErrorAtPlay) {
  const auto good = Good();
  // Noise over the middle of the file breaks the container's own structure.
  for (unsigned seed : {5u, 6u, 7u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto bad = good;
    auto noise = RandomBytes(good.size() / 4, seed);
    std::copy(noise.begin(), noise.end(), bad.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    ExpectError(std::move(bad), true);
  }
}

TEST_F(MovieErrorTest, DamagedPicturesGiveErrorBeforeTheEnd) {
  const auto small = Good();
  const auto large = Good(320, 180);
  struct Case {
    const char* what;
    const std::vector<std::uint8_t>* good;
    std::size_t first;  // pictures from this one on get noise in their data
    unsigned seed;
  };
  const Case cases[] = {
      {"from picture 8", &small, 8, 9},
      {"from picture 12", &small, 12, 10},
      {"from picture 16", &small, 16, 11},
      {"threaded, from picture 4", &large, 4, 12},
      {"threaded, from picture 15", &large, 15, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto packets = VideoPackets(*c.good);
    ASSERT_EQ(packets.size(), 20u);
    auto bad = *c.good;
    std::mt19937 rng(c.seed);
    for (std::size_t k = c.first; k < packets.size(); ++k)
      for (std::size_t i = 0; i < packets[k].size; ++i)
        bad[packets[k].pos + i] = static_cast<std::uint8_t>(rng());
    player->SetData(bad);
    player->Play();
    ASSERT_EQ(player->Status(), MovieStatus::Playing) << "the container is whole";
    ExpectError(std::move(bad), false);
  }
}

TEST_F(MovieErrorTest, ADamagedPictureGivesErrorOnTheFrameItIsDue) {
  // Larger movies decode ahead of the clock on a thread of their own; the
  // damage must still be reported on the frame its picture is due (picture
  // k of 10 a second on frame 3k at 30), with the picture before it shown
  // until then.
  const auto small = Good();
  const auto large = Good(320, 180);
  struct Case {
    const char* what;
    const std::vector<std::uint8_t>* good;
    int damaged;
  };
  const Case cases[] = {
      {"one thread, picture 5", &small, 5},
      {"ahead, picture 1", &large, 1},
      {"ahead, picture 6", &large, 6},
      {"ahead, the last picture", &large, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto packets = VideoPackets(*c.good);
    ASSERT_EQ(packets.size(), 20u);
    auto bad = *c.good;
    const Span hit = packets[static_cast<std::size_t>(c.damaged)];
    std::mt19937 rng(static_cast<unsigned>(c.damaged));
    for (std::size_t i = 0; i < hit.size; ++i) bad[hit.pos + i] = static_cast<std::uint8_t>(rng());
    Log::ResetCounts();
    player->SetData(std::move(bad));
    player->Play();
    ASSERT_EQ(player->Status(), MovieStatus::Playing);
    for (int f = 1; f < 3 * c.damaged; ++f) {
      Frame();
      ASSERT_EQ(player->Status(), MovieStatus::Playing) << "frame " << f;
      EXPECT_EQ(ShownPicture(), (f / 3) % static_cast<int>(kPalette.size())) << "frame " << f;
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    Frame();
    EXPECT_EQ(player->Status(), MovieStatus::Error);
    EXPECT_NE(Log::LastLine(LogLevel::Error).find("picture " + std::to_string(c.damaged)), std::string::npos)
        << Log::LastLine(LogLevel::Error);
  }
}

TEST_F(MovieErrorTest, PicturesNoneOfWhichIsAKeyPictureGiveErrorAtPlay) {
  // Every picture marked as one predicted from the picture before it, the
  // checksums made to match: with nothing to predict the first one from, no
  // picture can be shown, and the movie would play blank to its end.
  struct Case {
    const char* what;
    bool markRecords;  // the records' own key flags say so too
  };
  for (const Case c : {Case{"in the pictures and the records", true}, Case{"in the pictures only", false}}) {
    SCOPED_TRACE(c.what);
    const auto good = Good();
    movie::MovieFileView view;
    std::string error;
    ASSERT_TRUE(movie::ReadMovieFile(good, 4096, view, error)) << error;
    std::vector<movie::RecordData> records;
    for (const auto* list : {&view.pictures, &view.sounds})
      for (const movie::Record& r : *list) {
        movie::RecordData d{r.kind, r.key, r.time, r.duration, {r.payload.begin(), r.payload.end()}};
        if (r.kind == movie::RecordKind::Picture) {
          d.payload[0] |= 1;  // the VP8 picture tag's "not a key picture" bit
          if (c.markRecords) d.key = false;
        }
        records.push_back(std::move(d));
      }
    std::vector<const movie::RecordData*> order;
    for (const auto& r : records) order.push_back(&r);
    ExpectError(movie::WriteMovieFile(view.header, order), true);
  }
}

TEST_F(MovieErrorTest, ScatteredDamageEndsInErrorOrPlaysThrough) {
  // A few changed bytes anywhere: the player either notices (Error, logged)
  // or the damage missed everything that matters and the movie plays to its
  // end. Under the sanitizers this also shows nothing reads out of bounds.
  // The larger movie decodes on several threads.
  const auto small = Good();
  const auto large = Good(320, 180);
  int errors = 0;
  for (unsigned seed = 100; seed < 160; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto& good = seed < 140 ? small : large;
    std::mt19937 rng(seed);
    auto bad = good;
    const int changes = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < changes; ++i) bad[rng() % bad.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
    Log::ResetCounts();
    player->SetData(std::move(bad));
    player->Play();
    for (int f = 0; f < 90 && player->Status() == MovieStatus::Playing; ++f) Frame();
    const MovieStatus end = player->Status();
    EXPECT_TRUE(end == MovieStatus::Error || end == MovieStatus::PlayEnd) << static_cast<int>(end);
    if (end == MovieStatus::Error) {
      ++errors;
      EXPECT_GE(Log::Count(LogLevel::Error), 1);
    }
  }
  EXPECT_GT(errors, 0) << "some of the damage is noticed";
}

TEST_F(MovieErrorTest, AGoodMovieAfterAnErrorPlays) {
  ExpectError(RandomBytes(1000, 8), true);
  player->SetData(Good());
  player->Play();
  EXPECT_EQ(player->Status(), MovieStatus::Playing);
  Frame(60);
  EXPECT_EQ(player->Status(), MovieStatus::PlayEnd);
}

}  // namespace
