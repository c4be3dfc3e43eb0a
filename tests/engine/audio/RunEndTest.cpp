// An audio system that outlives its runtime stops being the current one.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "tests/support/ToneWav.h"

namespace audiotest {
namespace {

TEST(AudioRunEnd, ASystemOutlivingItsRuntimeIsNoLongerCurrent) {
  auto rt = std::make_unique<engine::Runtime>();
  auto first = std::make_unique<engine::AudioSystem>(engine::AudioOutputMode::HeadlessPull);
  ASSERT_EQ(engine::AudioSystem::Current(), first.get());
  rt.reset();
  EXPECT_EQ(engine::AudioSystem::Current(), nullptr);

  // The next run's audio system takes its place and loads on its runtime's frames.
  rt = std::make_unique<engine::Runtime>();
  auto second = std::make_unique<engine::AudioSystem>(engine::AudioOutputMode::HeadlessPull);
  EXPECT_EQ(engine::AudioSystem::Current(), second.get());
  engine::BankCue beep;
  beep.name = "beep";
  beep.data = testsupport::ToneWav(engine::kAudioSampleRate, {0.5f, 0.5f}, 100);
  auto sheet = second->AddCueSheet("tone", engine::AudioBank::Write({beep}));
  rt->RunFrames(1);
  EXPECT_TRUE(sheet->Bank());
  first.reset();  // the old system lets go quietly
  EXPECT_EQ(engine::AudioSystem::Current(), second.get());
  second.reset();
  rt.reset();
  EXPECT_EQ(engine::AudioSystem::Current(), nullptr);
}

}  // namespace
}  // namespace audiotest
