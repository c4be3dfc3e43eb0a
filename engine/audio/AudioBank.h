#pragma once
// A bank: the cues of one cue sheet, each decoded once to PCM.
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
    std::shared_ptr<const PcmBuffer> pcm;
  };

  // The container bytes for `cues`; empty (and logged) when a cue cannot be
  // stored: empty or over-long name or category, duplicate name, no data.
  static std::vector<std::uint8_t> Write(const std::vector<BankCue>& cues);

  // The validated index of a container; nullopt (logged, naming `what`) when
  // the bytes are not a well-formed bank.
  static std::optional<std::vector<BankEntry>> ReadIndex(std::span<const std::uint8_t> bytes, std::string_view what);

  // Reads and decodes a whole bank. A bad container is logged and gives null;
  // a cue whose audio does not decode is logged and left out.
  static std::shared_ptr<AudioBank> Load(std::string_view name, std::span<const std::uint8_t> bytes);

  const std::string& Name() const { return name_; }
  bool HasCue(std::string_view cue) const { return Find(cue) != nullptr; }
  // nullopt when the bank has no such cue.
  std::optional<CueInfo> GetCueInfo(std::string_view cue) const;
  // The cue's length in whole milliseconds, or -1 when the bank has no such cue.
  int CueLengthMs(std::string_view cue) const;
  std::size_t CueCount() const { return cues_.size(); }
  const Cue* Find(std::string_view cue) const;

  // Once its cue sheet is removed a bank has no cues.
  bool Removed() const { return removed_; }
  void MarkRemoved();

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::string name_;
  std::vector<Cue> cues_;
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName_;
  bool removed_ = false;
};

}  // namespace engine
