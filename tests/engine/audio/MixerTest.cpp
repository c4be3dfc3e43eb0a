/*
 * Tests the mixer's output path: it must not allocate, must not lose time to rounding and must
 * clip loud sums. Global operator new and delete are replaced for the whole test program, with a
 * per-thread switch that turns counting on around the mixing calls. The last test asks for a real
 * device on SDL's dummy driver and checks that playback then follows the frame loop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "AudioFixture.h"

// Counts operator new on threads that ask for it, so a test can show that
// mixing never allocates.
namespace {
// Being thread-local, the switch leaves out allocations made by other threads during the measured
// stretch.
thread_local bool g_countAllocations = false;
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t n) {
  if (g_countAllocations) ++g_allocations;
  // malloc(0) may return null, which the throwing operators would take for exhausted memory, so an
  // empty request asks for one byte.
  return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
// Memory from the operators above comes from malloc, so each matching delete has to use free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace engine;
using audiotest::Cue;
using audiotest::ToneWav;

namespace {

class AudioMixerTest : public audiotest::AudioTest {};

TEST_F(AudioMixerTest, MixingNeverAllocates) {
  audio->SetBusAnalyzer(true);
  auto bank = LoadBank("se", {Cue("short", ToneWav(48000, {0.3f}, 100), false, "SE"),
                              Cue("long", ToneWav(44100, {0.3f, 0.1f}, 700), true, "BGM")});
  ASSERT_TRUE(bank);
  std::vector<std::unique_ptr<CuePlayer>> players;
  for (int i = 0; i < 8; ++i) {
    auto p = std::make_unique<CuePlayer>();
    p->AttachFader();
    p->SetFadeInTime(50);
    p->SetFadeOutTime(200);
    // Odd players get the 100 ms one-shot and even ones the 700 ms loop, so one second of mixing
    // covers both ends and loop points.
    p->SetCue(bank, i % 2 ? "short" : "long");
    p->Start();
    players.push_back(std::move(p));
  }
  players[0]->Stop();  // one fades out meanwhile
  // The buffer is allocated before counting begins, so it does not show up in the total.
  std::vector<float> out(48000 * kAudioChannels);

  g_allocations = 0;
  g_countAllocations = true;
  audio->Render(out.data(), 48000);  // starts, loops, ends, a fade-out and the analyser
  for (int i = 0; i < 30; ++i) audio->Advance(1.0 / 30);
  // Counting stops before the checks, because gtest may allocate while evaluating or reporting
  // them.
  g_countAllocations = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_EQ(players[1]->Status(), CuePlayerStatus::PlayEnd);
  EXPECT_EQ(players[0]->Status(), CuePlayerStatus::Stop);
  EXPECT_EQ(players[2]->Status(), CuePlayerStatus::Playing);
}

TEST_F(AudioMixerTest, HeadlessPullCarriesTheFractionOfASample) {
  // 1/7 s is 6857.14 samples: seven pulls of it must add up to one second.
  auto bank = LoadBank("se", {Cue("one", ToneWav(48000, {0.3f}, 1000), false, "SE")});
  CuePlayer player;
  player.SetCue(bank, "one");
  player.Start();
  // Dropping the fraction would give 7 * 6857 = 47999 samples after seven pulls, one short of the
  // cue's 48000, and the last check would still see Playing.
  for (int i = 0; i < 6; ++i) audio->Advance(1.0 / 7);
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing);
  audio->Advance(1.0 / 7);
  EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd);
}

TEST_F(AudioMixerTest, LoudSumsAreClippedToFullScale) {
  auto bank = LoadBank("se", {Cue("loud", ToneWav(48000, {0.9f, 0.9f}, 500), true, "SE")});
  CuePlayer a, b;
  for (CuePlayer* p : {&a, &b}) {
    p->SetCue(bank, "loud");
    p->Start();
  }
  // Both voices start before anything is mixed, so they run in phase and their peaks add up to
  // 1.8, well above full scale.
  const audiotest::Peak peak = audiotest::PeakOf(Render(4800));
  EXPECT_EQ(peak.left, 1.0f);
  EXPECT_EQ(peak.right, 1.0f);
}

TEST(AudioDeviceTest, DeviceModeOnTheDummyDriverFallsBackToTheFrameClock) {
  // The window's device mode, on the driver CI machines have.
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // The value is copied because setenv may invalidate the pointer from getenv; afterwards the
  // pointer only tells whether the variable was set.
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Restore {
    const char* before;
    std::string saved;
    // A destructor restores the variable even when an ASSERT returns early. Declared before the
    // runtime and the audio system, it runs after both are destroyed.
    ~Restore() { before ? setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : unsetenv("SDL_AUDIODRIVER"); }
  } restore{before, saved};
  Runtime rt;
  AudioSystem audio(AudioOutputMode::Device);
  EXPECT_EQ(audio.Mode(), AudioOutputMode::HeadlessPull);
  auto sheet = audio.AddCueSheet("bgm", AudioBank::Write({Cue("title", ToneWav(48000, {0.3f}, 300), false, "BGM")}));
  rt.RunFrames(1);
  ASSERT_TRUE(sheet->Bank());
  CuePlayer player;
  player.SetCue(sheet->Bank(), "title");
  player.Start();
  rt.RunFrames(8);
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing);
  rt.RunFrames(1);
  EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd) << "300 ms is 9 frames";
}

}  // namespace
