// libFuzzer entry: random bytes through every read of the data-file reader,
// driven by the bytes themselves. A read error must be the reader's own
// exception; any overrun or undefined behaviour stops the run.
#include <cstddef>
#include <cstdint>
#include <span>

#include "src/state/GameDataBinary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avg::GameDataReader reader(std::span<const std::uint8_t>(data, size));
  try {
    while (!reader.AtEnd()) {
      switch (reader.ReadByte() % 8) {
        case 0: reader.ReadInt32(); break;
        case 1: reader.ReadUInt32(); break;
        case 2: reader.ReadFloat(); break;
        case 3: reader.ReadBool(); break;
        case 4: reader.ReadLength(); break;
        case 5: reader.ReadCount(1 + reader.ReadByte() % 16); break;
        default: reader.ReadString(); break;
      }
    }
  } catch (const avg::GameDataReadError&) {
  }
  return 0;
}
