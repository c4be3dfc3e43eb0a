/*
 * Turns a movie header and its records into one byte buffer and back, with every number stored low
 * byte first. Writing appends the fixed header, the setup packets and then the records, filling in
 * the header's CRC once the setup packets are in place. Reading walks the same layout in the same
 * order and stops at the first fault with an error text. Reader and Writer hold the position, and
 * the field order in the two functions must match, because nothing in the file names a field.
 */
#include "engine/movie/MovieFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "engine/core/Format.h"

namespace engine::movie {
namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'A', 'V', 'G', 'M', 'O', 'V', 'I', 'E'};
constexpr std::uint16_t kVersion = 1;
constexpr int kMaxFramesPerSecond = 1000;
constexpr std::uint8_t kKeyFlag = 1;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // Eight steps per entry, one for each bit. For i = 128, seven shifts bring the set bit down to
    // bit 0 and the eighth step replaces it with the constant, so table[128] is 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v) { Le(v, 2); }
  void U32(std::uint32_t v) { Le(v, 4); }
  void U64(std::uint64_t v) { Le(v, 8); }
  void Bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }

 private:
  // Shifting instead of copying memory makes the bytes independent of the host's byte order:
  // 0x0102 with n = 2 appends 02, then 01. Bytes of v above n are dropped.
  void Le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t>& out_;
};

// A cursor over bytes it does not own. Neither Le nor Take checks the end, so callers compare
// Left() with what they need first; a position past the end would also make Left() wrap to a huge
// value.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t Left() const { return bytes_.size() - pos_; }
  std::size_t Pos() const { return pos_; }
  std::uint64_t Le(int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
    pos_ += static_cast<std::size_t>(n);
    return v;
  }
  std::span<const std::uint8_t> Take(std::size_t n) {
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

// The inversion on entry undoes the one on return, so passing an earlier result as `crc` continues
// it: Crc32(b, Crc32(a)) equals the CRC of a followed by b. Empty input returns `crc` unchanged.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  crc = ~crc;
  for (std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool Record::Intact() const { return Crc32(payload) == crc; }

// The counts are written as the header gives them, not taken from `records`. The caller must make
// them agree and keep the records in time order, or ReadMovieFile refuses the result.
std::vector<std::uint8_t> WriteMovieFile(const MovieHeader& h, const std::vector<const RecordData*>& records) {
  std::vector<std::uint8_t> out;
  // The exact final size, so the buffer is allocated once: with no setup packets and one record of
  // 100 payload bytes it is 56 + 28 + 100 = 184.
  std::size_t total = kHeaderFixedSize;
  for (const auto& p : h.audioSetup) total += 4 + p.size();
  for (const RecordData* r : records) total += kRecordHeaderSize + r->payload.size();
  out.reserve(total);
  Writer w(out);
  w.Bytes(kMagic);
  w.U16(kVersion);
  w.U16(static_cast<std::uint16_t>(h.width));
  w.U16(static_cast<std::uint16_t>(h.height));
  w.U16(static_cast<std::uint16_t>(h.framesPerSecond));
  w.U32(h.pictureCount);
  w.U32(static_cast<std::uint32_t>(h.audioRate));
  w.U16(static_cast<std::uint16_t>(h.audioChannels));
  w.U16(static_cast<std::uint16_t>(h.audioSetup.size()));
  w.U32(h.soundPacketCount);
  w.U64(h.audioFrames);
  w.U64(static_cast<std::uint64_t>(h.audioStart));
  // Counts the 4-byte length in front of each packet too: packets of 30 and 50 bytes give 88. The
  // reader needs this sum to find the first record.
  std::uint32_t setupBytes = 0;
  for (const auto& p : h.audioSetup) setupBytes += static_cast<std::uint32_t>(4 + p.size());
  w.U32(setupBytes);
  const std::size_t crcAt = out.size();
  w.U32(0);
  for (const auto& p : h.audioSetup) {
    w.U32(static_cast<std::uint32_t>(p.size()));
    w.Bytes(p);
  }
  // The CRC runs over the 52 bytes before its own field and continues over the setup packets after
  // it, leaving the field out. It has to wait until the packets are written, then replaces the
  // four placeholder bytes.
  std::uint32_t crc = Crc32(std::span(out).first(crcAt));
  crc = Crc32(std::span(out).subspan(kHeaderFixedSize), crc);
  for (int i = 0; i < 4; ++i) out[crcAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));

  for (const RecordData* r : records) {
    const std::size_t start = out.size();
    w.U8(static_cast<std::uint8_t>(r->kind));
    w.U8(r->key ? kKeyFlag : 0);
    w.U16(0);
    w.U32(static_cast<std::uint32_t>(r->payload.size()));
    w.U64(static_cast<std::uint64_t>(r->time));
    w.U32(r->duration);
    w.U32(Crc32(r->payload));
    // Covers the 24 bytes of this record written so far, including the payload's CRC. The argument
    // is computed before U32 appends, so the field does not cover itself.
    w.U32(Crc32(std::span(out).subspan(start, kRecordHeaderSize - 4)));
    w.Bytes(r->payload);
  }
  return out;
}

bool ReadMovieFile(std::span<const std::uint8_t> bytes, int maxSide, MovieFileView& out, std::string& error) {
  // Clears results of an earlier read. After a failure `out` may be partly filled, so it is
  // meaningful only when the function returns true.
  out = MovieFileView{};
  // The size test also covers all the fixed-size header reads below, which do no checks of their
  // own.
  if (bytes.size() < kHeaderFixedSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    error = "not a movie file";
    return false;
  }
  Reader r(bytes);
  r.Take(kMagic.size());
  const auto version = static_cast<std::uint16_t>(r.Le(2));
  if (version != kVersion) {
    error = Format("movie file version {0} is not known", version);
    return false;
  }
  MovieHeader& h = out.header;
  h.width = static_cast<int>(r.Le(2));
  h.height = static_cast<int>(r.Le(2));
  h.framesPerSecond = static_cast<int>(r.Le(2));
  h.pictureCount = static_cast<std::uint32_t>(r.Le(4));
  const std::uint32_t rate = static_cast<std::uint32_t>(r.Le(4));
  h.audioChannels = static_cast<int>(r.Le(2));
  const auto setupCount = static_cast<int>(r.Le(2));
  h.soundPacketCount = static_cast<std::uint32_t>(r.Le(4));
  h.audioFrames = r.Le(8);
  h.audioStart = static_cast<std::int64_t>(r.Le(8));
  const auto setupBytes = static_cast<std::uint32_t>(r.Le(4));
  const auto headerCrc = static_cast<std::uint32_t>(r.Le(4));
  // Must come before the CRC, which takes a subspan of this length.
  if (setupBytes > r.Left()) {
    error = "the movie data ends early (in its header)";
    return false;
  }
  std::uint32_t crc = Crc32(bytes.first(kHeaderFixedSize - 4));
  crc = Crc32(bytes.subspan(kHeaderFixedSize, setupBytes), crc);
  if (crc != headerCrc) {
    error = "the movie's header is damaged";
    return false;
  }
  if (h.width <= 0 || h.height <= 0 || h.width > maxSide || h.height > maxSide) {
    error = Format("picture size {0}x{1} is outside 1..{2}", h.width, h.height, maxSide);
    return false;
  }
  if (h.framesPerSecond < 1 || h.framesPerSecond > kMaxFramesPerSecond) {
    error = Format("{0} frames a second is outside 1..{1}", h.framesPerSecond, kMaxFramesPerSecond);
    return false;
  }
  if (h.pictureCount == 0) {
    error = "the video track has no pictures";
    return false;
  }
  // Rate 0 means no sound, so channels and an empty setup are then not examined, but the limit on
  // setup packets still holds. The rate is compared while unsigned, before it is narrowed to int.
  if (rate > 192000 || (rate != 0 && rate < 8000) || (rate != 0 && (h.audioChannels < 1 || h.audioChannels > 2)) ||
      (rate != 0 && setupCount == 0) || setupCount > kMaxSetupPackets) {
    error = Format("the sound's format ({0} Hz, {1} channels) is not one a movie has", rate, h.audioChannels);
    return false;
  }
  h.audioRate = static_cast<int>(rate);
  Reader setup(bytes.subspan(kHeaderFixedSize, setupBytes));
  for (int i = 0; i < setupCount; ++i) {
    if (setup.Left() < 4) {
      error = "the movie's header is damaged (sound setup)";
      return false;
    }
    const auto n = static_cast<std::size_t>(setup.Le(4));
    if (n > setup.Left()) {
      error = "the movie's header is damaged (sound setup)";
      return false;
    }
    auto p = setup.Take(n);
    h.audioSetup.emplace_back(p.begin(), p.end());
  }
  // The packets must fill the stated setup size exactly; leftover bytes are refused like missing
  // ones.
  if (setup.Left() != 0) {
    error = "the movie's header is damaged (sound setup)";
    return false;
  }
  r.Take(setupBytes);

  // Nothing is reserved from the counts the header states: a damaged header
  // must not make us allocate; the lists grow with the records there are.
  const std::size_t most = r.Left() / kRecordHeaderSize;
  // Capped by what the remaining bytes could hold: 280 bytes left allow 10 records, whatever count
  // the header states.
  out.pictures.reserve(std::min<std::size_t>(h.pictureCount, most));
  std::int64_t lastSoundGranule = 0;
  while (r.Left() > 0) {
    if (r.Left() < kRecordHeaderSize) {
      error = "the movie data ends early (a cut record)";
      return false;
    }
    const std::size_t start = r.Pos();
    Record rec;
    const auto kind = static_cast<std::uint8_t>(r.Le(1));
    const auto flags = static_cast<std::uint8_t>(r.Le(1));
    const auto reserved = static_cast<std::uint16_t>(r.Le(2));
    const auto size = static_cast<std::size_t>(r.Le(4));
    rec.time = static_cast<std::int64_t>(r.Le(8));
    rec.duration = static_cast<std::uint32_t>(r.Le(4));
    rec.crc = static_cast<std::uint32_t>(r.Le(4));
    const auto fieldsCrc = static_cast<std::uint32_t>(r.Le(4));
    // The fields are verified before any of them is used, so a damaged size is reported as damage
    // and not as a file that ends early.
    if (fieldsCrc != Crc32(bytes.subspan(start, kRecordHeaderSize - 4)) || reserved != 0 || (flags & ~kKeyFlag) != 0 ||
        (kind != static_cast<std::uint8_t>(RecordKind::Picture) && kind != static_cast<std::uint8_t>(RecordKind::Sound))) {
      error = Format("the movie data is damaged (a record at byte {0})", start);
      return false;
    }
    if (size > r.Left()) {
      error = "the movie data ends early (a cut record)";
      return false;
    }
    rec.kind = static_cast<RecordKind>(kind);
    rec.key = (flags & kKeyFlag) != 0;
    rec.payload = r.Take(size);
    if (rec.kind == RecordKind::Picture) {
      // With times held to a quarter of the range, adding or subtracting two of them, or adding a
      // duration, cannot overflow.
      constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max() / 4;
      // Picture times must strictly increase, so two pictures never share a time.
      const bool ordered = out.pictures.empty() || rec.time > out.pictures.back().time;
      if (rec.duration == 0 || rec.time < -kFar || rec.time > kFar || !ordered || rec.payload.empty()) {
        error = Format("the movie data is damaged (picture {0} has no time of its own)", out.pictures.size());
        return false;
      }
      if (out.pictures.size() == h.pictureCount) {
        error = "the movie data is damaged (more pictures than its header states)";
        return false;
      }
      out.pictures.push_back(rec);
    } else {
      // Equal positions are accepted here, unlike picture times. As the comparison starts from 0,
      // a negative first position is refused.
      if (h.audioRate == 0 || rec.time < lastSoundGranule) {
        error = Format("the movie data is damaged (sound packet {0})", out.sounds.size());
        return false;
      }
      if (out.sounds.size() == h.soundPacketCount) {
        error = "the movie data is damaged (more sound than its header states)";
        return false;
      }
      lastSoundGranule = rec.time;
      out.sounds.push_back(rec);
    }
  }
  // Only a shortfall can reach this point, since the loop already refuses a surplus of either
  // kind.
  if (out.pictures.size() != h.pictureCount || out.sounds.size() != h.soundPacketCount) {
    error = Format("the movie data ends early ({0} of {1} pictures, {2} of {3} sound packets)", out.pictures.size(),
                   h.pictureCount, out.sounds.size(), h.soundPacketCount);
    return false;
  }
  return true;
}

}  // namespace engine::movie
