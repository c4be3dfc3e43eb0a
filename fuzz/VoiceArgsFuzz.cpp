// libFuzzer entry: the texts voices are read from. A role's voice arguments
// from the role table ("delay:0.1 fps:8 interval:0.1 threshold:0.1") and a
// voice command's argument text (a script's queue or a loaded save's VOICE
// record: "filename:v acbname:b roleid:1_2 id:v"). Bad tokens are logged and
// skipped; the lip-sync values stay finite and nothing throws.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "src/sound/RoleVoiceArgs.h"
#include "src/sound/VoiceManager.h"
#include "src/story/commands/PlayVoiceAction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const std::string_view text = avgfuzz::Text(data, size);

  avg::RoleVoiceArgs args;
  avg::VoiceManager::ApplyVoiceArgs(text, 7, args);
  if (!std::isfinite(args.Delay) || !std::isfinite(args.Interval) || !std::isfinite(args.Threshold)) std::abort();

  avg::PlayVoiceAction command(text);
  if (command.RoleNames().size() > command.RoleIds().size()) std::abort();
  (void)command.FileName();
  (void)command.AcbName();
  (void)command.VoiceStr();
  return 0;
}
