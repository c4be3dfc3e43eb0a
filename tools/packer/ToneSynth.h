#pragma once
// Sounds made by code from a JSON description ("*.tone.json", and the cues
// of "*.bank.json"), written as 16-bit mono PCM WAV:
//
//   { "rate": 22050, "seconds": 0.4, "volume": 0.5, "fadeOut": 0.05,
//     "notes": [{ "wave": "sine", "frequency": 440, "start": 0, "duration": 0.2, "volume": 1 },
//               { "wave": "square", "frequency": 660, "start": 0.2, "duration": 0.2 }] }
//
// Waves: sine, square, triangle, saw, noise (seeded, so every pack is the
// same), and voice (harmonics shaped by the formants of a "vowel": a, e, i,
// o or u). A note may also glide "to" a frequency, ramp in and out over
// "attack" and "release" seconds, die away with a "decay" time, pass a
// one-pole "lowpass" cut-off in Hz and wobble with a "tremolo" [rate, depth].
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace avgpack {

// The WAV file's bytes, or nullopt (logged, naming `what`) when malformed.
std::optional<std::vector<std::uint8_t>> SynthesizeWav(const nlohmann::json& tone, std::string_view what);
// The mono samples in -1..1 at `rate` (0: the description's own rate).
std::optional<std::vector<float>> SynthesizeSamples(const nlohmann::json& tone, std::string_view what, int rate = 0);

}  // namespace avgpack
