/*
 * Packs named audio cues into a single block of bytes and plays them back from it. Write lays out
 * a header, an index and then the cue data; ReadIndex checks that layout fully before Load builds
 * a bank, so later code slices the bytes without checking again. Nothing is decoded on loading:
 * the first question about a cue's length or playback settles whether it is streamed or decoded
 * whole. The answer is kept in decoded_, which runs parallel to cues_, and a cue that fails there
 * is treated as absent from then on.
 */
#include "engine/audio/AudioBank.h"

#include <cstring>
#include <limits>
#include <unordered_set>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::uint32_t kLoopFlag = 1u;

// These helpers fix the byte order as little-endian whatever the machine: 0x1234 is written as 34
// 12.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

// Makes three passes: check and measure, write the index, write the data. All checks come first,
// so a refused list yields an empty result, never a partial bank.
std::vector<std::uint8_t> AudioBank::Write(const std::vector<BankCue>& cues) {
  constexpr std::size_t kMaxText = std::numeric_limits<std::uint16_t>::max();
  constexpr std::size_t kMax32 = std::numeric_limits<std::uint32_t>::max();
  std::unordered_set<std::string_view> names;
  std::size_t indexSize = 0, dataSize = 0;
  for (const BankCue& cue : cues) {
    if (cue.name.empty() || cue.name.size() > kMaxText || cue.category.size() > kMaxText) {
      Log::Error(Format("Audio bank: cue name \"{0}\" or its category cannot be stored", cue.name));
      return {};
    }
    if (!names.insert(cue.name).second) {
      Log::Error(Format("Audio bank: cue \"{0}\" appears twice", cue.name));
      return {};
    }
    if (cue.data.empty()) {
      Log::Error(Format("Audio bank: cue \"{0}\" has no audio data", cue.name));
      return {};
    }
    indexSize += kEntryFixedSize + cue.name.size() + cue.category.size();
    dataSize += cue.data.size();
  }
  // Offsets and lengths are stored in 32 bits; bounding the total here makes the narrowing casts
  // below lossless.
  if (cues.size() > kMax32 || kHeaderSize + indexSize + dataSize > kMax32) {
    Log::Error("Audio bank: more than 4 GiB of cues");
    return {};
  }

  std::vector<std::uint8_t> out;
  out.reserve(kHeaderSize + indexSize + dataSize);
  out.insert(out.end(), kMagic, kMagic + 4);
  Put16(out, kVersion);
  // Filler that ReadIndex does not look at.
  Put16(out, 0);
  Put32(out, static_cast<std::uint32_t>(cues.size()));
  Put32(out, static_cast<std::uint32_t>(indexSize));
  // Offsets count from the start of the bank, not of the data. With the 16-byte header and 16
  // fixed bytes per entry written here, two cues with 3-letter names and categories take 2 * 22 =
  // 44 index bytes, so the first data lies at 60; if it is 100 bytes long, the second lies at 160.
  std::size_t offset = kHeaderSize + indexSize;
  // Field order and widths must match what ReadIndex takes apart, and the data pass must follow
  // the same cue order for the offsets to hold.
  for (const BankCue& cue : cues) {
    Put16(out, static_cast<std::uint16_t>(cue.name.size()));
    Put16(out, static_cast<std::uint16_t>(cue.category.size()));
    Put32(out, cue.loop ? kLoopFlag : 0u);
    Put32(out, static_cast<std::uint32_t>(offset));
    Put32(out, static_cast<std::uint32_t>(cue.data.size()));
    out.insert(out.end(), cue.name.begin(), cue.name.end());
    out.insert(out.end(), cue.category.begin(), cue.category.end());
    offset += cue.data.size();
  }
  for (const BankCue& cue : cues) out.insert(out.end(), cue.data.begin(), cue.data.end());
  return out;
}

std::optional<std::vector<BankEntry>> AudioBank::ReadIndex(std::span<const std::uint8_t> bytes,
                                                           std::string_view what) {
  auto fail = [&](std::string_view why) -> std::optional<std::vector<BankEntry>> {
    Log::Error(Format("Audio bank {0}: {1}", what, why));
    return std::nullopt;
  };
  const std::size_t size = bytes.size();
  if (size < kHeaderSize) return fail("too short for a header");
  const std::uint8_t* p = bytes.data();
  if (std::memcmp(p, kMagic, 4) != 0) return fail("not a cue bank (bad magic)");
  if (std::uint16_t version = Get16(p + 4); version != kVersion)
    return fail(Format("version {0} is not supported", version));
  const std::size_t count = Get32(p + 8);
  const std::size_t indexSize = Get32(p + 12);
  if (indexSize > size - kHeaderSize) return fail("index runs past the end");
  // Every entry needs at least its fixed part, so this bounds the count before memory is reserved
  // for it.
  if (count > indexSize / kEntryFixedSize) return fail("cue count does not fit the index");
  const std::size_t dataStart = kHeaderSize + indexSize;

  std::vector<BankEntry> entries;
  entries.reserve(count);
  std::unordered_set<std::string> names;
  std::size_t at = kHeaderSize;
  for (std::size_t i = 0; i < count; ++i) {
    // `at` never passes dataStart, because each advance was checked first, so the subtraction
    // cannot wrap.
    if (dataStart - at < kEntryFixedSize) return fail(Format("index entry {0} is cut short", i));
    const std::size_t nameLen = Get16(p + at);
    const std::size_t catLen = Get16(p + at + 2);
    const std::uint32_t flags = Get32(p + at + 4);
    const std::size_t offset = Get32(p + at + 8);
    const std::size_t length = Get32(p + at + 12);
    at += kEntryFixedSize;
    if (nameLen == 0) return fail(Format("index entry {0} has no name", i));
    if (nameLen + catLen > dataStart - at) return fail(Format("index entry {0}: name runs past the index", i));
    BankEntry e;
    e.name.assign(reinterpret_cast<const char*>(p + at), nameLen);
    e.category.assign(reinterpret_cast<const char*>(p + at + nameLen), catLen);
    at += nameLen + catLen;
    // Other flag bits are ignored.
    e.loop = (flags & kLoopFlag) != 0;
    // Data must lie after the index and inside the bank. Testing the offset first keeps `size -
    // offset` from wrapping. Cues may share the same bytes, as overlap is not checked.
    if (offset < dataStart || offset > size || length > size - offset)
      return fail(Format("cue \"{0}\": data runs past the end", e.name));
    if (length == 0) return fail(Format("cue \"{0}\" has no data", e.name));
    e.offset = offset;
    e.length = length;
    if (!names.insert(e.name).second) return fail(Format("cue \"{0}\" appears twice", e.name));
    entries.push_back(std::move(e));
  }
  // Catches bytes left over in the index after the last entry.
  if (at != dataStart) return fail("index size does not match its entries");
  return entries;
}

std::shared_ptr<AudioBank> AudioBank::Load(std::string_view name, std::vector<std::uint8_t> bytes) {
  auto entries = ReadIndex(bytes, name);
  if (!entries) return nullptr;
  auto bank = std::make_shared<AudioBank>();
  bank->name_ = std::string(name);
  bank->cues_.reserve(entries->size());
  for (BankEntry& e : *entries) {
    // The position is taken before the push, so it is the index this cue is about to get; the name
    // is used before the next line moves it away.
    bank->byName_.emplace(e.name, bank->cues_.size());
    bank->cues_.push_back(Cue{std::move(e.name), std::move(e.category), e.loop, e.offset, e.length});
  }
  bank->decoded_.resize(bank->cues_.size());
  // One flag per cue, handed to each stream opened for it.
  for (Decoded& d : bank->decoded_) d.reported = std::make_shared<std::atomic<bool>>(false);
  // Moved only now, since ReadIndex needed the bytes. They are shared and constant, so MarkRemoved
  // drops just the bank's own reference.
  bank->bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  return bank;
}

const AudioBank::Cue* AudioBank::Find(std::string_view cue) const {
  auto it = byName_.find(cue);
  // A cue whose decoding failed looks the same as an unknown one; DecodeFailed tells them apart.
  if (it == byName_.end() || decoded_[it->second].failed) return nullptr;
  return &cues_[it->second];
}

std::shared_ptr<const CueSamples> AudioBank::Decode(std::size_t index) const {
  Decoded& d = decoded_[index];
  if (d.failed) return nullptr;
  // The bank holds samples only weakly: plays that overlap share one decoded copy, and it is freed
  // when the last user lets go. A later play decodes again.
  if (auto held = d.samples.lock()) return held;
  const Cue& cue = cues_[index];
  auto samples = DecodeCue(std::span<const std::uint8_t>(*bytes_).subspan(cue.offset, cue.length),
                           Format("{0}/{1}", name_, cue.name));
  if (!samples) {
    d.failed = true;  // logged by the decoder; the other cues still play
    return nullptr;
  }
  d.samples = samples;
  d.lengthMs = samples->Milliseconds();
  return samples;
}

std::unique_ptr<CueStream> AudioBank::OpenStream(std::size_t index) const {
  const Cue& cue = cues_[index];
  return CueStream::Open(bytes_, std::span<const std::uint8_t>(*bytes_).subspan(cue.offset, cue.length),
                         Format("{0}/{1}", name_, cue.name), decoded_[index].reported);
}

// Settles once whether a cue streams: `streams` is negative while unknown, then 0 or 1. Null can
// mean a short cue, a failure or an answer already known, so callers must read the cue's `failed`
// and `streams` afterwards. A stream opened for the test is returned so that Play can use it
// instead of opening another.
std::unique_ptr<CueStream> AudioBank::Classify(std::size_t index) const {
  Decoded& d = decoded_[index];
  if (d.failed || d.streams >= 0) return nullptr;
  const Cue& cue = cues_[index];
  if (!CueStream::CanStream(std::span<const std::uint8_t>(*bytes_).subspan(cue.offset, cue.length))) {
    d.streams = 0;
    return nullptr;
  }
  std::unique_ptr<CueStream> stream = OpenStream(index);
  if (!stream) {
    d.failed = true;  // logged; the other cues still play
    return nullptr;
  }
  const std::size_t frames = stream->LengthFrames();
  // Compares in frames, using whole frames per millisecond: a rate of 48000 would give 48 for
  // each. A shorter cue drops the stream opened here and is decoded whole when needed.
  if (frames < static_cast<std::size_t>(kStreamFromMs) * (kAudioSampleRate / 1000)) {
    d.streams = 0;
    return nullptr;
  }
  d.streams = 1;
  d.lengthMs = FramesToMilliseconds(frames);
  return stream;
}

bool AudioBank::Streams(std::string_view cue) const {
  const Cue* c = Find(cue);
  if (!c) return false;
  // The distance from the start of cues_ is also the index into decoded_.
  const auto index = static_cast<std::size_t>(c - cues_.data());
  Classify(index);
  return decoded_[index].streams == 1;
}

AudioBank::Playback AudioBank::Play(const Cue& cue) const {
  // The cue must be an element of this bank's own list, since its address gives the index. A copy,
  // or any cue after MarkRemoved, gives an empty Playback.
  if (cues_.empty() || &cue < cues_.data() || &cue >= cues_.data() + cues_.size()) return {};
  const auto index = static_cast<std::size_t>(&cue - cues_.data());
  std::unique_ptr<CueStream> stream = Classify(index);
  Decoded& d = decoded_[index];
  if (d.failed) return {};
  if (d.streams != 1) return Playback{Decode(index), nullptr};
  // Classify returns a stream only on the call that settles the question, so later plays open
  // their own.
  if (!stream) stream = OpenStream(index);
  if (!stream) return {};  // opened before, so this is not expected; logged
  // The first chunks are decoded here, so the first mix has them ready.
  stream->Peek(CueStream::kRingFrames / 2);
  return Playback{nullptr, std::move(stream)};
}

// Decodes the whole cue even when Play would stream it.
std::shared_ptr<const CueSamples> AudioBank::Samples(const Cue& cue) const {
  if (cues_.empty() || &cue < cues_.data() || &cue >= cues_.data() + cues_.size()) return nullptr;
  return Decode(static_cast<std::size_t>(&cue - cues_.data()));
}

bool AudioBank::DecodeFailed(std::string_view cue) const {
  auto it = byName_.find(cue);
  return it != byName_.end() && decoded_[it->second].failed;
}

std::size_t AudioBank::DecodedBytes() const {
  // Counts just the samples someone still holds; expired ones add nothing.
  std::size_t total = 0;
  for (const Decoded& d : decoded_)
    if (auto held = d.samples.lock()) total += held->Bytes();
  return total;
}

std::optional<CueInfo> AudioBank::GetCueInfo(std::string_view cue) const {
  // Asked first because finding the length may mark the cue failed. A length of 0 or more means it
  // did not fail, so Find cannot return null below.
  const int ms = CueLengthMs(cue);
  if (ms < 0) return std::nullopt;
  const Cue* c = Find(cue);
  return CueInfo{c->name, ms, c->loop, c->category};
}

int AudioBank::CueLengthMs(std::string_view cue) const {
  const Cue* c = Find(cue);
  if (!c) return -1;
  const auto index = static_cast<std::size_t>(c - cues_.data());
  // Tries the cheapest source first: a known length, then the length a stream reports, and a full
  // decode only for cues that are not streamed.
  if (decoded_[index].lengthMs < 0) Classify(index);
  if (decoded_[index].failed) return -1;
  if (decoded_[index].lengthMs < 0 && !Decode(index)) return -1;
  return decoded_[index].lengthMs;
}

void AudioBank::MarkRemoved() {
  // Clearing the names makes lookups miss, and the empty cue list turns Play and Samples away
  // before they reach bytes_. Cue pointers obtained from Find are invalid from here on.
  removed_ = true;
  byName_.clear();
  cues_.clear();
  decoded_.clear();
  bytes_.reset();
}

}  // namespace engine
