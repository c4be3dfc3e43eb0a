#pragma once
// The encrypting preference store: texts kept in the persistent preference
// store (engine::PlayerPrefs), sealed by KCrypt when asked to. Each sealed
// text is bound to its preference key, so a value copied under another key
// does not open.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/core/prefs/KCrypt.h"

namespace avg {

class KPrefs {
 public:
  // The eight bytes of `secretKey`, least significant first, are what the
  // crypt binds to every text of this store.
  explicit KPrefs(std::uint64_t secretKey);

  // The text under `key`; none when it is absent or empty, and none (logged
  // by the crypt) when `crypt` is asked for and the stored text does not open.
  std::optional<std::string> GetKey(std::string_view key, bool crypt) const;
  // Stores `content` (sealed with `crypt`) and writes the store to disk at
  // once; empty content deletes the key. False when nothing could be stored
  // (the crypt failed: the old value stays) or the write failed.
  bool SetKey(std::string_view key, std::string_view content, bool crypt);

  KCrypt Crypter;
};

}  // namespace avg
