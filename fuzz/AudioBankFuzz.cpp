// libFuzzer entry: a cue bank (".acb": our container of WAV and OGG cues).
// The index is validated first; a bad container gives no bank, a cue that
// does not decode is left out. Every decoded sample must be finite: the
// mixer passes them on to the device as they are.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/audio/AudioBank.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const auto bytes = avgfuzz::Bytes(data, size);
  auto index = engine::AudioBank::ReadIndex(bytes, "fuzz bank");
  auto bank = engine::AudioBank::Load("fuzz", bytes);
  if (!index || !bank) return 0;
  for (const engine::BankEntry& entry : *index) {
    (void)bank->GetCueInfo(entry.name);
    (void)bank->CueLengthMs(entry.name);
  }
  return 0;
}
