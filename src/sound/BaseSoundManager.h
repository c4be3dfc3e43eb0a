#pragma once
// A channel player: plays the cues of one cue-sheet bank and remembers the
// cue player it started for each key, so that it can be stopped. Music and
// effects key their players by the bare cue name (no folder, no extension),
// the same key their stop looks up, so "music/x.ogg" and "x" meet; loop
// sounds key theirs by loop channel. The sound manager owns one channel per
// playable sound kind and hands each its bank once the bank's preload step
// has ended (Init).
//
// Players that left the map (replaced by a newer start under the same key,
// a loop on no channel, or handed out by a loop channel) are kept alive
// here while they still sound: a cue player stops its sound when it is
// destroyed, a fade-out must be allowed to finish, and StopAllSound must
// still reach them.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/AudioBank.h"
#include "engine/audio/CuePlayer.h"

namespace avg {

// The loose argument list of the argument forms of play and stop: music
// takes [ease seconds], a loop channel [loop times, channel] to play and
// [channel] to stop.
using SoundArg = std::variant<int, float, std::string>;
using SoundArgs = std::vector<SoundArg>;

class BaseSoundManager {
 public:
  using PlayerMap = std::map<std::string, std::shared_ptr<engine::CuePlayer>>;

  BaseSoundManager() = default;
  BaseSoundManager(const BaseSoundManager&) = delete;
  BaseSoundManager& operator=(const BaseSoundManager&) = delete;
  virtual ~BaseSoundManager() = default;

  // Starts the channel over with `bank` and an empty player map.
  virtual void Init(std::shared_ptr<engine::AudioBank> bank);
  virtual void PlaySound(const std::string& path, int loopTimes);
  virtual void PlaySound(const std::string& path, const SoundArgs& args);
  virtual std::shared_ptr<engine::CuePlayer> GetCurrentPlayer();
  virtual void StopSound(float ease);
  virtual void StopSound(float ease, const SoundArgs& args);
  virtual void StopAllSound();

  // False until Init: the channel has no bank step behind it yet.
  bool IsReady() const { return PlayerDict.has_value(); }
  const std::shared_ptr<engine::AudioBank>& Bank() const { return acbFile; }
  // The players by key (see the top of the file); null before Init.
  const PlayerMap* Players() const { return PlayerDict ? &*PlayerDict : nullptr; }

  // "folder/name.ext" -> "name": the cue played, and the music and effect key.
  static std::string CueName(const std::string& path);
  // Seconds to whole milliseconds, to the nearest; anything not finite or
  // below 0 gives 0.
  static int ToMs(float seconds);

 protected:
  // Channels set a fade-out time only for an ease above this.
  static constexpr float kMinEase = 0.00001f;

  // The common start of every play: a new player with a fader on the cue of
  // `path` in the channel's bank. Null (warned) before Init.
  std::shared_ptr<engine::CuePlayer> NewPlayer(const std::string& path);
  // Stores `player` under `key`, replacing (not stopping) an earlier entry.
  void Store(const std::string& key, std::shared_ptr<engine::CuePlayer> player);
  // Removes and returns the player under `key`, or null.
  std::shared_ptr<engine::CuePlayer> Take(const std::string& key);
  std::shared_ptr<engine::CuePlayer> Find(const std::string& key) const;
  // Stops the player, first setting its fade-out to `ease` when above kMinEase.
  static void StopWithEase(engine::CuePlayer& player, float ease);
  // Stops every player of the map and every displaced one still sounding,
  // then empties the map.
  void StopEveryPlayer();
  // Name the channel uses in its log lines.
  virtual const char* ChannelName() const { return "sound"; }

  std::optional<PlayerMap> PlayerDict;
  std::shared_ptr<engine::AudioBank> acbFile;

 private:
  // Drops displaced players that have gone quiet.
  void Prune();

  std::vector<std::shared_ptr<engine::CuePlayer>> m_started;
};

}  // namespace avg
