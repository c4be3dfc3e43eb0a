// Sounds on the engine's own audio sources: loaded from a bundle under the
// scene object "Sounds", played a number of times or endlessly, stopped
// with a short fade, removed once done.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "src/sound/USound.h"
#include "tests/src/sound/SoundFixture.h"
#include "tests/support/PackedContent.h"

namespace soundtest {
namespace {

// A bundle "sound/chime" holding a half-second tone "chime".
const testsupport::PackedContent& ChimeBundle() {
  static const testsupport::PackedContent packed("usound-packed", [] {
    testsupport::ContentToPack what;
    const std::vector<std::uint8_t> wav = ToneWav(500, 660);
    what.written.push_back({"bundles/sound/chime/bundle.json", R"({"main": "chime", "paths": ["sound/chime"]})"});
    what.written.push_back({"bundles/sound/chime/chime.wav", std::string(wav.begin(), wav.end())});
    return what;
  }());
  return packed;
}

class USoundTest : public SoundTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ChimeBundle().ok) << "the bundle could not be packed";
    SoundTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::copy(ChimeBundle().packed, packed,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    host = engine::GameObject::Create("USoundHost");
    usound = host->AddComponent<avg::USound>();
  }
  void TearDown() override {
    if (host) engine::GameObject::DestroyImmediate(host);
    SoundTest::TearDown();
  }

  // Loads the chime; whether the callback said it loaded.
  bool Load() {
    std::optional<bool> result;
    usound->LoadSoundAsync(kPath, [&](bool ok) {
      result = ok;
      // The source exists by the time the callback hears of it.
      EXPECT_EQ(ok, usound->Source(kPath) != nullptr);
    });
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }, 60)) << "the load never answered";
    return result.value_or(false);
  }

  static constexpr const char* kPath = "sound/chime";
  engine::GameObject* host = nullptr;
  avg::USound* usound = nullptr;
};

TEST_F(USoundTest, WithoutTheSoundsObjectTheLoadIsLoggedAndFails) {
  EXPECT_FALSE(Load());
  EXPECT_EQ(log->Count("can'find sounds"), 1);
  EXPECT_EQ(usound->PlaySound(kPath, 0), nullptr);
}

TEST_F(USoundTest, PlaysARoundOfTimesThenGoes) {
  engine::GameObject* sounds = engine::GameObject::Create("Sounds");
  ASSERT_TRUE(Load());
  engine::AudioSource* source = usound->Source(kPath);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Owner().Parent(), sounds);
  usound->SetSoundVol(0.5f);
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);

  ASSERT_EQ(usound->PlaySound(kPath, 3), source);
  EXPECT_TRUE(source->Loop()) << "three plays loop until the removal";
  EXPECT_TRUE(usound->HasPendingRemoval(kPath));
  Step(30);  // one second: the third play is still under way
  EXPECT_TRUE(source->IsPlaying());
  ASSERT_TRUE(RunUntil([&] { return usound->Source(kPath) == nullptr; }, 30));
  EXPECT_FALSE(usound->HasPendingRemoval(kPath));
  Step();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
}

TEST_F(USoundTest, AStopFadesOutAndARemovalNeverTakesALaterLoadAway) {
  engine::GameObject::Create("Sounds");
  ASSERT_TRUE(Load());
  engine::AudioSource* source = usound->PlaySound(kPath, 0);
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->Loop());
  EXPECT_FALSE(usound->HasPendingRemoval(kPath));
  Step(15);
  usound->StopSound(kPath, 0.2f);
  EXPECT_TRUE(usound->HasPendingRemoval(kPath));
  Step(4);
  EXPECT_LT(source->Volume(), 1.0f) << "fading";
  ASSERT_TRUE(RunUntil([&] { return usound->Source(kPath) == nullptr; }, 15));

  // A sound played twice is due to go after two lengths; loading it again
  // ends that removal, so the new source stays.
  ASSERT_TRUE(Load());
  ASSERT_NE(usound->PlaySound(kPath, 2), nullptr);
  ASSERT_TRUE(Load());
  EXPECT_FALSE(usound->HasPendingRemoval(kPath));
  Step(60);
  EXPECT_NE(usound->Source(kPath), nullptr);
  EXPECT_EQ(log->Count("can'find sounds"), 0);
}

}  // namespace
}  // namespace soundtest
