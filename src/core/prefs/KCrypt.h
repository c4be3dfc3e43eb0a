#pragma once
// The preference crypt: texts sealed with authenticated encryption
// (engine::Crypt, AES-256-GCM) under this install's own random key, kept in
// "preference.key" in the persistent data folder and made on first use. The
// bytes given at construction are bound to every text as associated data, so
// a text sealed by one user of the crypt does not open for another; a caller
// may bind a further context per text (the preference key, say).
//
// Both operations report every failure (logged as an error, and no text):
// there is no fall-back that stores or hands back the plain text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace avg {

class KCrypt {
 public:
  static constexpr std::string_view kKeyFileName = "preference.key";

  // The fixed bytes bound when no user gives its own.
  KCrypt();
  explicit KCrypt(std::vector<std::uint8_t> keys);

  // The sealed text (Base64), or none (logged) when no key can be had or no
  // random nonce drawn.
  std::optional<std::string> Encrypt(std::string_view text, std::string_view context = {}) const;
  // The plain text, or none (logged) when the text is not a sealed text,
  // was changed, was sealed under another key, another user or context.
  std::optional<std::string> Decrypt(std::string_view text, std::string_view context = {}) const;

  // "<persistent data folder>/preference.key", unless set otherwise (tests).
  static std::string KeyFilePath();
  static void SetKeyFilePath(std::string path);

  std::vector<std::uint8_t> CustomKeys;
  const std::vector<std::uint8_t> DefaultKeys;

 private:
  std::vector<std::uint8_t> Associated(std::string_view context) const;
};

}  // namespace avg
