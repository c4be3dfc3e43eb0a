#pragma once
// A bank: the cues of one cue sheet. The bank keeps the cues' encoded bytes
// and decodes a cue when it is played; the samples stay only while a
// playback (or a caller) holds them, so a bank of many cues costs its
// encoded size, not its decoded size, until its cues sound.
//
// The container ("{name}.acb") is our own little-endian format, described in
// docs/audio.md: a header with magic and version, an index of cue name,
// category, loop flag and the offset and length of its encoded audio (WAV or
// OGG bytes), then the audio data. Every length is checked against the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioFormat.h"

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
  std::shared_ptr<const PcmBuffer> Samples(const Cue& cue) const;
  // Whether the bank lists the cue but its audio was found not to decode.
  bool DecodeFailed(std::string_view cue) const;
  // Bytes of decoded samples held right now by this bank's cues.
  std::size_t DecodedBytes() const;
  std::size_t EncodedBytes() const { return bytes_.size(); }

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
    std::weak_ptr<const PcmBuffer> pcm;
    int lengthMs = -1;  // known once decoded
    bool failed = false;
  };

  std::shared_ptr<const PcmBuffer> Decode(std::size_t index) const;

  std::string name_;
  std::vector<std::uint8_t> bytes_;
  std::vector<Cue> cues_;
  mutable std::vector<Decoded> decoded_;
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName_;
  bool removed_ = false;
};

}  // namespace engine
