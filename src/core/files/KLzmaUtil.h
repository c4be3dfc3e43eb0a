#pragma once
// Whole-buffer LZMA in the LZMA-alone layout (engine::Lzma): 5 property
// bytes, the uncompressed length as signed 64-bit little-endian, the coded
// data. Failures of the codec and the file system reach the caller as
// std::runtime_error.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace avg {

class KLzmaUtil {
 public:
  static std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> inBytes);
  // Replaces the file by its compressed form: written beside it and renamed
  // over it, so a failure leaves the original file whole.
  static void CompressFile(const std::string& inFile);
};

}  // namespace avg
