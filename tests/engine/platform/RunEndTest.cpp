// The platform services' state of a run ends with its runtime.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/Random.h"
#include "engine/platform/SdkStandIn.h"

namespace platformtest {
namespace {

using engine::Random;
using engine::SdkAnswer;
using engine::SdkStandIn;

// Each call advances the shared generator, so the values depend on the seed and on how many draws
// came before.
std::vector<std::uint32_t> Draw(int n) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::Default().NextUInt());
  return out;
}

TEST(PlatformRunEnd, TheSharedRandomSourceStartsEachRunFromTheDefaultSeed) {
  std::vector<std::uint32_t> first;
  {
    engine::Runtime rt;
    // The new seed and three draws move the shared source off its starting state; if that state
    // outlived the runtime, the next draws would differ.
    Random::SetDefaultSeed(7);
    Draw(3);
  }
  // Read after the scope closes, since it is the runtime's destruction that puts the seed back.
  EXPECT_EQ(Random::Default().Seed(), Random::kDefaultSeed);
  {
    engine::Runtime rt;
    first = Draw(4);
  }
  engine::Runtime rt;
  EXPECT_EQ(Draw(4), first) << "every run draws what a first run draws";
}

TEST(PlatformRunEnd, TheSdkStandInForgetsTheRunsAnswersAndCalls) {
  {
    engine::Runtime rt;
    SdkStandIn& sdk = SdkStandIn::Instance();
    sdk.SetAnswer(SdkAnswer::Retry);
    sdk.SetReceiver("SDKRoot", "Z3DCallback");
    sdk.Call("showToast", {"hello"});
    ASSERT_FALSE(sdk.Calls().empty());
  }
  const SdkStandIn& sdk = SdkStandIn::Instance();
  EXPECT_TRUE(sdk.Calls().empty());
  EXPECT_TRUE(sdk.ReceiverObject().empty());
  EXPECT_FALSE(sdk.Initialised());
  // Forgetting the answer goes back to the environment's choice where there is one, so Success can
  // be expected just when the variable is unset.
  if (!std::getenv(SdkStandIn::kAnswerVariable)) {
    EXPECT_EQ(sdk.Answer(), SdkAnswer::Success);
  }
}

}  // namespace
}  // namespace platformtest
