/*
 * Turns the codec's and file layer's empty results into exceptions that carry the reason or the
 * path, working on whole buffers in memory.
 */
#include "src/core/files/KLzmaUtil.h"

#include <stdexcept>

#include "engine/platform/File.h"
#include "engine/platform/Lzma.h"

namespace avg {

std::vector<std::uint8_t> KLzmaUtil::Decompress(std::span<const std::uint8_t> inBytes) {
  std::string error;
  std::optional<std::vector<std::uint8_t>> out = engine::Lzma::DecompressAlone(inBytes, error);
  if (!out) throw std::runtime_error("LZMA decompression failed: " + error);
  return *std::move(out);
}

// The file is written only after reading and compressing have succeeded. Nothing checks whether
// the content is already compressed, so a second call packs it again.
void KLzmaUtil::CompressFile(const std::string& inFile) {
  std::optional<std::vector<std::uint8_t>> bytes = engine::File::ReadBytes(inFile);
  if (!bytes) throw std::runtime_error("Cannot read " + inFile);
  std::string error;
  std::optional<std::vector<std::uint8_t>> packed = engine::Lzma::CompressAlone(*bytes, error);
  if (!packed) throw std::runtime_error("LZMA compression of " + inFile + " failed: " + error);
  if (!engine::File::WriteBytes(inFile, *packed)) throw std::runtime_error("Cannot write " + inFile);
}

}  // namespace avg
