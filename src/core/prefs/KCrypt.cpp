/*
 * Seals and opens texts with a key kept in a cache that all instances share. Encrypt and Decrypt
 * both get the key from LoadKey and both build the associated data the same way from the
 * instance's bytes and the caller's context. A text therefore opens only when key, bytes and
 * context all match those it was sealed with.
 */
#include "src/core/prefs/KCrypt.h"

#include <memory>

#include "engine/platform/Crypt.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "src/core/Log.h"

namespace avg {
namespace {

const std::vector<std::uint8_t>& BuiltInKeys() {
  static const std::vector<std::uint8_t> keys = {0x4b, 0x43, 0x72, 0x79, 0x70, 0x74, 0x00, 0x01};
  return keys;
}

std::string& KeyPathOverride() {
  static std::string path;
  return path;
}

// The key of one key file, read once; a failure is not remembered, so the
// next use tries again (and reports again).
struct KeyCache {
  // The file the key came from; LoadKey compares it with the current path and loads again when
  // they differ.
  std::string path;
  std::unique_ptr<engine::Crypt::Key> key;
};
KeyCache& Cache() {
  static KeyCache cache;
  return cache;
}

// The returned pointer belongs to the cache and must not be kept across SetKeyFilePath, which
// destroys the key.
const engine::Crypt::Key* LoadKey() {
  const std::string path = KCrypt::KeyFilePath();
  KeyCache& cache = Cache();
  if (cache.key && cache.path == path) return cache.key.get();
  std::string error;
  std::optional<engine::Crypt::Key> key = engine::Crypt::LoadOrCreateKey(path, error);
  if (!key) {
    Log::Error("Preference crypt has no key: {0}", error);
    return nullptr;
  }
  // A key may arrive together with an error text; it is still used and the message is only logged.
  if (!error.empty()) Log::Error("Preference crypt: {0}", error);
  cache.path = path;
  cache.key = std::make_unique<engine::Crypt::Key>(*key);
  return cache.key.get();
}

}  // namespace

KCrypt::KCrypt() : CustomKeys(BuiltInKeys()), DefaultKeys(BuiltInKeys()) {}
KCrypt::KCrypt(std::vector<std::uint8_t> keys) : CustomKeys(std::move(keys)), DefaultKeys(BuiltInKeys()) {}

std::string KCrypt::KeyFilePath() {
  if (!KeyPathOverride().empty()) return KeyPathOverride();
  return engine::File::Join(engine::Paths::PersistentDataPath(), kKeyFileName);
}

void KCrypt::SetKeyFilePath(std::string path) {
  KeyPathOverride() = std::move(path);
  Cache() = {};
}

// With 8 user bytes and the context "ab" the result has 11 bytes: the length 8, the user bytes,
// then the context. Changing this layout would make texts sealed earlier unreadable.
std::vector<std::uint8_t> KCrypt::Associated(std::string_view context) const {
  std::vector<std::uint8_t> out = CustomKeys.empty() ? DefaultKeys : CustomKeys;
  // The length first, so that the user bytes and the context cannot trade places.
  out.insert(out.begin(), static_cast<std::uint8_t>(out.size()));
  out.insert(out.end(), context.begin(), context.end());
  return out;
}

std::optional<std::string> KCrypt::Encrypt(std::string_view text, std::string_view context) const {
  const engine::Crypt::Key* key = LoadKey();
  if (!key) return std::nullopt;
  engine::Crypt::Result sealed = engine::Crypt::Seal(*key, text, Associated(context));
  if (!sealed) {
    Log::Error("Preference crypt cannot encrypt: {0}", sealed.error);
    return std::nullopt;
  }
  return std::move(sealed.text);
}

std::optional<std::string> KCrypt::Decrypt(std::string_view text, std::string_view context) const {
  const engine::Crypt::Key* key = LoadKey();
  if (!key) return std::nullopt;
  engine::Crypt::Result opened = engine::Crypt::Open(*key, text, Associated(context));
  if (!opened) {
    Log::Error("Preference crypt refuses a stored text: {0}", opened.error);
    return std::nullopt;
  }
  return std::move(opened.text);
}

}  // namespace avg
