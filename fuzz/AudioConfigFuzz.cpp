// libFuzzer entry: the audio configuration (".acf": volume categories and
// the bus settings). Not a configuration: nullopt with a log line; a bad
// entry inside one is logged and skipped.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/audio/AudioConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  auto config = engine::AudioConfig::Parse(avgfuzz::Text(data, size), "fuzz config");
  if (!config) return 0;
  for (const auto& category : config->categories) (void)category.name.size();
  for (const auto& setting : config->dspBusSettings) (void)setting.buses.size();
  return 0;
}
