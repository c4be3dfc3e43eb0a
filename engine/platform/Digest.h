/*
 * Declares MD5 over raw memory, plus a string view form that forwards to it.
 */
#pragma once
// Message digests over nettle.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

std::array<std::uint8_t, 16> Md5(const void* data, std::size_t size);
inline std::array<std::uint8_t, 16> Md5(std::string_view bytes) { return Md5(bytes.data(), bytes.size()); }

}  // namespace engine
