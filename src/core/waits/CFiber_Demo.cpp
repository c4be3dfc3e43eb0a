/*
 * Plays one sample fibre that uses both kinds of wait in turn.
 */
#include "src/core/waits/CFiber_Demo.h"

#include <memory>

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "src/core/Log.h"
#include "src/core/waits/CFiber.h"
#include "src/core/waits/CustomWaitForMileSeconds.h"

namespace avg {
namespace {

std::string Now() { return engine::Format("{0}", engine::Runtime::Instance().Time()); }

}  // namespace

// The fibre runs up to its first yield inside this call.
void CFiber_Demo::Start() { CFiber::Instance()->_NewFiber(TestCo()); }

Fiber CFiber_Demo::TestCo() {
  co_yield engine::Seconds{1};
  Log::Plain::Info("Success! Wait For seconds" + Now());
  // The scheduler runs the wait object as a separate fibre and keeps this one suspended until it
  // finishes.
  co_yield std::make_shared<CustomWaitForMileSeconds>(3000);
  Log::Plain::Info("Success! Wait For mileseconds" + Now());
  Log::Plain::Info("Over TestCo");
}

}  // namespace avg
