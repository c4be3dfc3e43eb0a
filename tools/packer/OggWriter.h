#pragma once
// Long tones (the sample's music) are stored as Ogg Vorbis: a minute of
// 16-bit WAV at 22,050 Hz is 2.6 MB, the same as Ogg about a tenth of it.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace avgpack {

// Whether this packer was built with the Vorbis encoder.
bool CanWriteOgg();
// The mono samples (-1..1) at `rate` as an Ogg Vorbis file at `quality`
// (-0.1..1); nullopt (logged, naming `what`) when the encoder refuses.
// Every pack of the same samples gives the same bytes.
std::optional<std::vector<std::uint8_t>> WriteOgg(const std::vector<float>& samples, int rate, float quality,
                                                 std::string_view what);
// The same for `channels` channels, the samples interleaved.
std::optional<std::vector<std::uint8_t>> WriteOgg(const std::vector<float>& samples, int channels, int rate,
                                                 float quality, std::string_view what);

}  // namespace avgpack
