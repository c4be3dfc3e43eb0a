// libFuzzer entry: every table's decoder over the same random bytes. Any
// read past the buffer or undefined behaviour stops the run.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Log.h"
#include "src/assets/DB_Manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return true;
  }();
  (void)quiet;
  const std::span<const std::uint8_t> bytes(data, size);
  avg::ForEachTableFile([&]<typename Row>() {
    avg::T_DB<Row> table;
    avg::DB_Manager::ConvertData(table, bytes);
  });
  return 0;
}
