#pragma once
// A bank: the cues of one cue sheet. The bank keeps the cues' encoded bytes
// and decodes a cue when it is played, to 16-bit at the file's own rate and
// channel count (the mixer resamples it as it plays); the samples stay only
// while a playback (or a caller) holds them, so a bank of many cues costs
// its encoded size, not its decoded size, until its cues sound. A long cue
// (music, long loops) is not decoded whole at all: it plays as a stream,
// decoded a chunk at a time into a small ring while it sounds.
//
// The container ("{name}.acb") is our own little-endian format, described in
// docs/audio.md: a header with magic and version, an index of cue name,
// category, loop flag and the offset and length of its encoded audio (WAV or
// OGG bytes), then the audio data. Every length is checked against the file.
#include <cstddef>
#include <cstdint>
#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioStream.h"

namespace engine {

// One cue as the packer hands it to the writer.
struct BankCue {
  std::string name;
  std::vector<std::uint8_t> data;  // WAV or OGG file bytes
  bool loop = false;
  std::string category;  // "" for none; a player's own category wins over it
};

// One cue as the index of a container describes it.
struct BankEntry {
  std::string name;
  std::string category;
  bool loop = false;
  std::size_t offset = 0;  // from the start of the container
  std::size_t length = 0;
};

struct CueInfo {
  std::string name;
  int lengthMs = 0;
  bool loop = false;
  std::string category;
};

class AudioBank {
 public:
  static constexpr char kMagic[4] = {'C', 'U', 'E', 'B'};
  static constexpr std::uint16_t kVersion = 1;
  static constexpr std::size_t kHeaderSize = 16;
  static constexpr std::size_t kEntryFixedSize = 16;
  // Cues at least this long (WAV or Ogg Vorbis) stream; shorter ones, the
  // sound effects and voices, are decoded whole when played.
  static constexpr int kStreamFromMs = 5000;

  struct Cue {
    std::string name;
    std::string category;
    bool loop = false;
    std::size_t offset = 0;  // of the encoded audio in the bank's bytes
    std::size_t length = 0;
  };

  // The container bytes for `cues`; empty (and logged) when a cue cannot be
  // stored: empty or over-long name or category, duplicate name, no data.
  static std::vector<std::uint8_t> Write(const std::vector<BankCue>& cues);

  // The validated index of a container; nullopt (logged, naming `what`) when
  // the bytes are not a well-formed bank.
  static std::optional<std::vector<BankEntry>> ReadIndex(std::span<const std::uint8_t> bytes, std::string_view what);

  // Reads a bank's index and keeps its bytes; no cue is decoded yet. A bad
  // container is logged and gives null.
  static std::shared_ptr<AudioBank> Load(std::string_view name, std::vector<std::uint8_t> bytes);
  static std::shared_ptr<AudioBank> Load(std::string_view name, std::span<const std::uint8_t> bytes) {
    return Load(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }

  const std::string& Name() const { return name_; }
  // False also for a cue whose audio was found not to decode.
  bool HasCue(std::string_view cue) const { return Find(cue) != nullptr; }
  // nullopt when the bank has no such cue or its audio does not decode. The
  // first call for a cue not yet played decodes it once to learn its length.
  std::optional<CueInfo> GetCueInfo(std::string_view cue) const;
  // The cue's length in whole milliseconds, or -1 when the bank has no such
  // cue or its audio does not decode.
  int CueLengthMs(std::string_view cue) const;
  std::size_t CueCount() const { return cues_.size(); }
  const Cue* Find(std::string_view cue) const;
  // The cue's samples: those a playback still holds, or decoded now. Null
  // when the audio does not decode; that is logged the first time only, and
  // the cue is then treated as absent.
  std::shared_ptr<const CueSamples> Samples(const Cue& cue) const;
  // What a playback of the cue plays: its decoded samples, or for a long
  // cue a stream opened for it with its first chunks decoded. Both empty
  // when the audio does not decode (logged the first time only).
  struct Playback {
    std::shared_ptr<const CueSamples> samples;
    std::shared_ptr<CueStream> stream;
  };
  Playback Play(const Cue& cue) const;
  // Whether the cue plays as a stream (finding out opens it once).
  bool Streams(std::string_view cue) const;
  // Whether the bank lists the cue but its audio was found not to decode.
  bool DecodeFailed(std::string_view cue) const;
  // Bytes of decoded samples held right now by this bank's cues.
  std::size_t DecodedBytes() const;
  std::size_t EncodedBytes() const { return bytes_ ? bytes_->size() : 0; }

  // Once its cue sheet is removed a bank has no cues.
  bool Removed() const { return removed_; }
  void MarkRemoved();

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  // Touched on the game thread only (Start, lengths); a playback's own
  // shared_ptr keeps its samples alive wherever it is released.
  struct Decoded {
    std::weak_ptr<const CueSamples> samples;
    int lengthMs = -1;  // known once decoded, or opened as a stream
    bool failed = false;
    int streams = -1;  // -1 not known yet, 0 decoded whole, 1 streamed
    // Shared with the cue's streams: whether its early stop was logged.
    std::shared_ptr<std::atomic<bool>> reported;
  };

  std::shared_ptr<const CueSamples> Decode(std::size_t index) const;
  // Finds out whether the cue streams; a stream opened to find out is
  // handed back for use.
  std::unique_ptr<CueStream> Classify(std::size_t index) const;
  std::unique_ptr<CueStream> OpenStream(std::size_t index) const;

  std::string name_;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;  // streams share it
  std::vector<Cue> cues_;
  mutable std::vector<Decoded> decoded_;
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName_;
  bool removed_ = false;
};

}  // namespace engine
