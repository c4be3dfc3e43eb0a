#pragma once
// Internal to engine/movie: the movie file's own container, which the
// encoder writes and the decoder reads. All numbers are little-endian.
//
//   header    magic "AVGMOVIE", version, picture size, frames a second,
//             picture count, sound rate and channels (rate 0: no sound),
//             sound packet count, sound length in sample frames, the sound's
//             start on the movie clock, the sound codec's setup packets;
//             closed by a CRC-32 of everything before it
//   records   one per picture (VP8) or sound packet (Vorbis), in time
//             order: kind, flags (key picture), payload size, time,
//             duration, a CRC-32 of the payload, a CRC-32 of the record's
//             own fields; then the payload
//
// Picture times and durations count microseconds; a sound packet's "time"
// is its granule position, the sample frames decoded up to its end. The
// whole structure (header, record fields, counts, order) is checked when a
// file is read; a payload's CRC only when it is decoded, so a damaged
// picture fails at the frame it is due.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::movie {

inline constexpr std::int64_t kTimeUnitsPerSecond = 1000000;
inline constexpr int kMaxSetupPackets = 8;

enum class RecordKind : std::uint8_t { Picture = 1, Sound = 2 };

struct MovieHeader {
  int width = 0;
  int height = 0;
  int framesPerSecond = 0;
  std::uint32_t pictureCount = 0;
  int audioRate = 0;  // 0: no sound
  int audioChannels = 0;
  std::uint32_t soundPacketCount = 0;
  std::uint64_t audioFrames = 0;  // sample frames of sound, at audioRate
  std::int64_t audioStart = 0;    // time units on the pictures' clock
  std::vector<std::vector<std::uint8_t>> audioSetup;  // the codec's header packets
};

struct Record {
  RecordKind kind = RecordKind::Picture;
  bool key = false;
  std::int64_t time = 0;
  std::uint32_t duration = 0;
  std::uint32_t crc = 0;
  std::span<const std::uint8_t> payload;

  bool Intact() const;
};

struct MovieFileView {
  MovieHeader header;
  std::vector<Record> pictures;
  std::vector<Record> sounds;
};

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// Checks the structure of `bytes` and lists its records (spans into the
// bytes, which must outlive `out`). False with `error` set on any fault.
bool ReadMovieFile(std::span<const std::uint8_t> bytes, int maxSide, MovieFileView& out, std::string& error);

// A record to write; `payload` is owned.
struct RecordData {
  RecordKind kind = RecordKind::Picture;
  bool key = false;
  std::int64_t time = 0;
  std::uint32_t duration = 0;
  std::vector<std::uint8_t> payload;
};

// The file's bytes: the header, then the records in the order given.
std::vector<std::uint8_t> WriteMovieFile(const MovieHeader& header, const std::vector<const RecordData*>& records);

// Fixed sizes, for code that patches files on purpose (tests, fuzz seeds).
inline constexpr std::size_t kHeaderFixedSize = 56;
inline constexpr std::size_t kRecordHeaderSize = 28;

}  // namespace engine::movie
