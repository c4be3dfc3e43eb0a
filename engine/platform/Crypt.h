#pragma once
// Authenticated encryption of short texts: AES-256-GCM over nettle, with a
// fresh random 96-bit nonce per text, carried as standard Base64 ("=" padded,
// no line breaks). A sealed text is
//
//   Base64( version byte 1 | nonce (12) | cipher text | tag (16) )
//
// and the associated data (never stored) binds it to its use: a text sealed
// for one purpose does not open for another. Opening checks the tag before
// anything is returned, so a changed text, a wrong key or other associated
// data is refused; no operation ever hands back its input instead.
//
// The key is the install's own: 32 random bytes kept as Base64 in a key file
// in the writable data folder, made on first use (mode 0600).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Crypt {
 public:
  static constexpr std::size_t kKeySize = 32;
  static constexpr std::size_t kNonceSize = 12;
  static constexpr std::size_t kTagSize = 16;
  static constexpr std::uint8_t kVersion = 1;
  using Key = std::array<std::uint8_t, kKeySize>;

  // The outcome of an operation: the text, or why there is none.
  struct Result {
    std::optional<std::string> text;
    std::string error;  // empty on success
    explicit operator bool() const { return text.has_value(); }
  };

  static Result Seal(const Key& key, std::string_view plain, std::span<const std::uint8_t> associated = {});
  static Result Open(const Key& key, std::string_view sealed, std::span<const std::uint8_t> associated = {});

  // The key in `path`, made with fresh random bytes when the file is missing.
  // A file that holds no key of the right size is kept aside as
  // "<path>.corrupt" and a new key is made (texts sealed with the old key
  // then fail to open, and say so); a file that cannot be read, or a key that
  // cannot be written, gives no key. `error` tells what happened either way
  // (empty when the key was simply there or made).
  static std::optional<Key> LoadOrCreateKey(const std::string& path, std::string& error);

  // Bytes from the kernel's random source; false when it failed.
  static bool RandomBytes(std::span<std::uint8_t> out);

  static std::string Base64Encode(std::span<const std::uint8_t> bytes);
  // Standard alphabet with padding; nullopt for anything else.
  static std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);
};

}  // namespace engine
