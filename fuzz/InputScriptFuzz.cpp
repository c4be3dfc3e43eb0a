// libFuzzer entry: random text through the input script parser. A read past
// the text, undefined behaviour, or a bad result on success stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  app::InputScript script;
  std::string error;
  if (app::ParseInputScript(text, "fuzz", script, error)) {
    for (const app::ScriptStep& step : script.steps) {
      const bool ok = step.line >= 1 && step.frames >= 0 && step.seconds >= 0 && step.point.x >= 0 &&
                      step.point.y >= 0 && (step.kind != app::ScriptStepKind::Click || step.frames >= 1);
      if (!ok) std::abort();
    }
  } else if (!error.starts_with("fuzz:")) {
    std::abort();
  }
  return 0;
}
