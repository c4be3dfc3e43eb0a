/*
 * Computes an MD5 digest in one pass over a buffer with nettle's init, update and digest steps.
 */
#include "engine/platform/Digest.h"

#include <nettle/md5.h>

namespace engine {

std::array<std::uint8_t, 16> Md5(const void* data, std::size_t size) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, size, static_cast<const std::uint8_t*>(data));
  std::array<std::uint8_t, 16> out{};
  md5_digest(&ctx, out.size(), out.data());
  return out;
}

}  // namespace engine
