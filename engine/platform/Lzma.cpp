/*
 * Packs and unpacks whole buffers in the LZMA-alone layout with liblzma. Both directions set up a
 * coder, let Run drive it over the full input into a growing vector, and then free it with
 * lzma_end whether Run succeeded or not. Compression writes the length into the finished header;
 * decompression reads it first, to cap the output, and compares it with the result at the end.
 */
#include "engine/platform/Lzma.h"

#include <lzma.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

std::string CodecError(lzma_ret ret) {
  switch (ret) {
    case LZMA_MEM_ERROR: return "out of memory";
    case LZMA_FORMAT_ERROR: return "not LZMA-alone data";
    case LZMA_OPTIONS_ERROR: return "unsupported coder properties";
    case LZMA_DATA_ERROR: return "damaged data";
    case LZMA_BUF_ERROR: return "data ends early";
    default: return "codec error " + std::to_string(static_cast<int>(ret));
  }
}

// The stream through the codec into a growing buffer.
bool Run(lzma_stream& strm, std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out, std::size_t limit,
         std::string& error) {
  strm.next_in = in.data();
  strm.avail_in = in.size();
  std::size_t used = 0;
  for (;;) {
    if (used == out.size()) {
      // Decompression passes the stated length plus one as the limit. For a length of 10 the
      // buffer can reach 11 bytes, so ten decoded bytes leave one free while the decoder reads on
      // to its end, and an eleventh shows that the data is too long.
      if (out.size() >= limit) {
        error = "more data than its length says";
        return false;
      }
      // Growth goes 4096, 8192, 16384 and so on, with the limit as ceiling; a limit of 11 gives 11
      // bytes at once.
      out.resize(std::min(limit, std::max<std::size_t>(out.size() * 2, 4096)));
    }
    strm.next_out = out.data() + used;
    strm.avail_out = out.size() - used;
    // LZMA_FINISH is right from the first call, as the complete input is already in place.
    const lzma_ret ret = lzma_code(&strm, LZMA_FINISH);
    used = out.size() - strm.avail_out;
    if (ret == LZMA_STREAM_END) break;
    if (ret != LZMA_OK) {
      error = CodecError(ret);
      return false;
    }
    // The coder had room to write and has used up its input without reaching an end, so another
    // call could not get further.
    if (strm.avail_out != 0 && strm.avail_in == 0) {
      error = CodecError(LZMA_BUF_ERROR);
      return false;
    }
  }
  out.resize(used);
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Lzma::CompressAlone(std::span<const std::uint8_t> data, std::string& error) {
  lzma_options_lzma options;
  if (lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT)) {
    error = "no default coder properties";
    return std::nullopt;
  }
  lzma_stream strm = LZMA_STREAM_INIT;
  lzma_ret ret = lzma_alone_encoder(&strm, &options);
  if (ret != LZMA_OK) {
    error = CodecError(ret);
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  const bool ok = Run(strm, data, out, SIZE_MAX, error);
  lzma_end(&strm);
  if (!ok) return std::nullopt;
  if (out.size() < kHeaderSize) {
    error = "coder wrote no header";
    return std::nullopt;
  }
  // The encoder writes -1 (length unknown) and an end marker; the real
  // length goes in its place, which the decoder accepts with the marker.
  const std::uint64_t length = data.size();
  // Lowest byte first: a length of 1000 is stored as 0xE8, 0x03 and six zero bytes.
  for (int i = 0; i < 8; ++i) out[5 + i] = static_cast<std::uint8_t>(length >> (8 * i));
  return out;
}

std::optional<std::vector<std::uint8_t>> Lzma::DecompressAlone(std::span<const std::uint8_t> data, std::string& error) {
  if (data.size() < kHeaderSize) {
    error = "shorter than the 13-byte header";
    return std::nullopt;
  }
  std::uint64_t length = 0;
  // The cast must come before the shift, because a plain byte is promoted to int, which is too
  // narrow for shifts up to 56.
  for (int i = 0; i < 8; ++i) length |= static_cast<std::uint64_t>(data[5 + i]) << (8 * i);
  const bool known = length != UINT64_MAX;
  // Refusing lengths from 2^63 upwards also keeps the later length + 1 from wrapping to 0.
  if (known && static_cast<std::int64_t>(length) < 0) {
    error = "negative length";
    return std::nullopt;
  }
  lzma_stream strm = LZMA_STREAM_INIT;
  const lzma_ret ret = lzma_alone_decoder(&strm, UINT64_MAX);
  if (ret != LZMA_OK) {
    error = CodecError(ret);
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  // Never more than the length says; the buffer grows as the data decodes,
  // so a length field far beyond the data costs nothing up front.
  const bool ok = Run(strm, data, out, known ? static_cast<std::size_t>(length) + 1 : SIZE_MAX, error);
  lzma_end(&strm);
  if (!ok) return std::nullopt;
  // Run succeeds wherever the coder reports its end and does not know the stated length, so a
  // shorter result is caught here.
  if (known && out.size() != length) {
    error = "decoded " + std::to_string(out.size()) + " bytes, the length says " + std::to_string(length);
    return std::nullopt;
  }
  return out;
}

}  // namespace engine
