/*
 * Puts optional sealing in front of engine::PlayerPrefs. The preference key is passed as the crypt
 * context in both directions, so reading must use the same key and crypt choice as writing.
 */
#include "src/core/prefs/KPrefs.h"

#include <vector>

#include "engine/platform/PlayerPrefs.h"

namespace avg {
namespace {

std::vector<std::uint8_t> SeedBytes(std::uint64_t seed) {
  std::vector<std::uint8_t> bytes(8);
  // Shifting fixes the byte order on any machine: seed 0x0102 gives 02, 01 and six zero bytes, so
  // stored texts stay readable.
  for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(seed >> (8 * i));
  return bytes;
}

}  // namespace

KPrefs::KPrefs(std::uint64_t secretKey) : Crypter(SeedBytes(secretKey)) {}

std::optional<std::string> KPrefs::GetKey(std::string_view key, bool crypt) const {
  std::string text = engine::PlayerPrefs::GetString(key);
  if (text.empty()) return std::nullopt;
  if (!crypt) return text;
  return Crypter.Decrypt(text, key);
}

bool KPrefs::SetKey(std::string_view key, std::string_view content, bool crypt) {
  if (content.empty()) {
    engine::PlayerPrefs::DeleteKey(key);
  } else if (crypt) {
    std::optional<std::string> sealed = Crypter.Encrypt(content, key);
    if (!sealed) return false;
    engine::PlayerPrefs::SetString(key, *sealed);
  } else {
    engine::PlayerPrefs::SetString(key, content);
  }
  return engine::PlayerPrefs::Save();
}

}  // namespace avg
