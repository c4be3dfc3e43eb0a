// libFuzzer entry: the action records' stored text as the recorder reads it
// once the crypt has opened it. Reading never fails; what it gives writes
// back to a text that reads the same again (keys that could not be written
// back are refused when recorded, so only readable records ever come back).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "src/core/prefs/ActionRecordText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  std::vector<std::string> skipped;
  const avg::ActionRecordText::Records records = avg::ActionRecordText::Read(avgfuzz::Text(data, size), &skipped);
  avg::ActionRecordText::Records writable;
  for (const auto& record : records) {
    if (record.first.find_first_of("|:") != std::string::npos) std::abort();  // split at both
    if (avg::ActionRecordText::WritableKey(record.first)) writable.push_back(record);
  }
  const std::string text = avg::ActionRecordText::Write(writable);
  if (avg::ActionRecordText::Read(text) != writable) std::abort();
  return 0;
}
