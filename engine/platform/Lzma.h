#pragma once
// Whole-buffer LZMA in the LZMA-alone layout (little-endian):
//
//   offset 0   5 bytes   coder properties
//   offset 5   8 bytes   uncompressed length, signed 64-bit (-1: unknown, ended by a marker)
//   offset 13  rest      LZMA-coded data
//
// Compression uses the codec's default properties and writes the real
// length. Nothing throws: a failure gives an empty optional and its reason.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Lzma {
 public:
  static constexpr std::size_t kHeaderSize = 13;

  static std::optional<std::vector<std::uint8_t>> CompressAlone(std::span<const std::uint8_t> data, std::string& error);
  // Exactly the number of bytes the length field gives (decoded until the
  // end marker when it is -1); data that ends early, codes more than the
  // length or is damaged is refused.
  static std::optional<std::vector<std::uint8_t>> DecompressAlone(std::span<const std::uint8_t> data, std::string& error);
};

}  // namespace engine
