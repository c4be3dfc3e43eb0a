// libFuzzer entry: the table decoders. The first byte picks one of the 24
// tables (its place in the load order, modulo 24), the rest is that table's
// file. A damaged record must end the decoding with a logged error; any read
// past the buffer or undefined behaviour stops the run.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "src/assets/tables/DB_Manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  if (size == 0) return 0;
  const int pick = data[0] % avg::kTableFileCount;
  const auto bytes = avgfuzz::Bytes(data + 1, size - 1);
  int index = 0;
  avg::ForEachTableFile([&]<typename Row>() {
    if (index++ != pick) return;
    avg::T_DB<Row> table;
    avg::DB_Manager::ConvertData(table, bytes);
  });
  return 0;
}
