/*
 * Seals and opens short texts and looks after the key file. Seal lays out its parts in one buffer
 * and encodes it; Open decodes, checks length and version, decrypts, and gives out the text only
 * once the tag matches. When LoadOrCreateKey has to make a key, it returns the one it reads back
 * from disk, not the one it just generated, so processes starting together settle on the same key.
 */
#include "engine/platform/Crypt.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <nettle/base64.h>
#include <nettle/gcm.h>

#include "engine/platform/File.h"

namespace engine {
namespace {

// Reads errno, so it must run before another call can change it, or after the saved value is put
// back.
std::string Errno(std::string_view what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Writes the key to a new file beside `path` and links it into place, so a
// key another process made meanwhile is never replaced.
bool WriteKeyFile(const std::string& path, const std::string& text, std::string& error) {
  const std::string temporary = path + ".new" + std::to_string(::getpid());
  ::unlink(temporary.c_str());
  // O_EXCL after the unlink guarantees a fresh file, so mode 0600 holds from its creation on and
  // is not inherited from a leftover.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Errno("cannot create key file", temporary);
    return false;
  }
  // A short write counts as a failure, and fsync comes before the link so that `path` does not
  // name data that has yet to reach the disk.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  const int writeErrno = errno;
  ::close(fd);
  if (!written) {
    errno = writeErrno;
    error = Errno("cannot write key file", temporary);
    ::unlink(temporary.c_str());
    return false;
  }
  // link fails with EEXIST where rename would replace the file. That case counts as success below,
  // because the caller reads back whichever key is in place.
  const int linked = ::link(temporary.c_str(), path.c_str());
  const int linkErrno = errno;
  ::unlink(temporary.c_str());
  if (linked != 0 && linkErrno != EEXIST) {
    errno = linkErrno;
    error = Errno("cannot place key file", path);
    return false;
  }
  return true;
}

// Strips the line end that follows the key in the file, then insists on exactly 32 decoded bytes,
// so a truncated file yields no key.
std::optional<Crypt::Key> KeyFromText(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::optional<std::vector<std::uint8_t>> bytes = Crypt::Base64Decode(text);
  if (!bytes || bytes->size() != Crypt::kKeySize) return std::nullopt;
  Crypt::Key key{};
  std::memcpy(key.data(), bytes->data(), key.size());
  return key;
}

}  // namespace

bool Crypt::RandomBytes(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::getrandom(out.data() + done, out.size() - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

std::string Crypt::Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(out.data(), bytes.size(), bytes.data());
  return out;
}

std::optional<std::vector<std::uint8_t>> Crypt::Base64Decode(std::string_view text) {
  // Only the canonical form: whole quads of the standard alphabet, "=" only
  // as the last one or two characters.
  if (text.size() % 4 != 0) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    // "QQ==" passes, while "Q=Q=" fails at its first "=" for standing too early, and "QQ=A" fails
    // because no "=" follows.
    const bool padding = c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
    if (!alphabet && !padding) return std::nullopt;
  }
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  std::vector<std::uint8_t> out(BASE64_DECODE_LENGTH(text.size()));
  std::size_t length = out.size();
  if (!base64_decode_update(&ctx, &length, out.data(), text.size(), text.data()) || !base64_decode_final(&ctx))
    return std::nullopt;
  out.resize(length);
  // Non-zero bits in the padding would let two texts carry the same bytes.
  if (Base64Encode(out) != text) return std::nullopt;
  return out;
}

Crypt::Result Crypt::Seal(const Key& key, std::string_view plain, std::span<const std::uint8_t> associated) {
  // A 5-byte text needs 1 + 12 + 5 + 16 = 34 bytes, which become 48 Base64 characters.
  std::vector<std::uint8_t> out(1 + kNonceSize + plain.size() + kTagSize);
  out[0] = kVersion;
  std::uint8_t* nonce = out.data() + 1;
  // GCM breaks down when a nonce repeats under one key, so a failed random source ends the call
  // instead of leaving the zeroed nonce in use.
  if (!RandomBytes({nonce, kNonceSize})) return {std::nullopt, "no random bytes for the nonce"};
  gcm_aes256_ctx ctx;
  gcm_aes256_set_key(&ctx, key.data());
  gcm_aes256_set_iv(&ctx, kNonceSize, nonce);
  // GCM takes the associated data after the nonce and before the text; it enters the tag but not
  // the output.
  if (!associated.empty()) gcm_aes256_update(&ctx, associated.size(), associated.data());
  std::uint8_t* cipher = nonce + kNonceSize;
  gcm_aes256_encrypt(&ctx, plain.size(), cipher, reinterpret_cast<const std::uint8_t*>(plain.data()));
  gcm_aes256_digest(&ctx, kTagSize, cipher + plain.size());
  return {Base64Encode(out), {}};
}

Crypt::Result Crypt::Open(const Key& key, std::string_view sealed, std::span<const std::uint8_t> associated) {
  std::optional<std::vector<std::uint8_t>> bytes = Base64Decode(sealed);
  if (!bytes) return {std::nullopt, "not Base64 text"};
  // The smallest sealed text is 29 bytes, for an empty plain text; the check keeps the subtraction
  // for `length` from wrapping round.
  if (bytes->size() < 1 + kNonceSize + kTagSize) return {std::nullopt, "too short for a sealed text"};
  if ((*bytes)[0] != kVersion) return {std::nullopt, "unknown version " + std::to_string((*bytes)[0])};
  const std::uint8_t* nonce = bytes->data() + 1;
  const std::uint8_t* cipher = nonce + kNonceSize;
  const std::size_t length = bytes->size() - 1 - kNonceSize - kTagSize;
  gcm_aes256_ctx ctx;
  gcm_aes256_set_key(&ctx, key.data());
  gcm_aes256_set_iv(&ctx, kNonceSize, nonce);
  if (!associated.empty()) gcm_aes256_update(&ctx, associated.size(), associated.data());
  std::string plain(length, '\0');
  // The tag is known only after the whole text is decrypted, so `plain` stays local until the
  // comparison has passed.
  gcm_aes256_decrypt(&ctx, length, reinterpret_cast<std::uint8_t*>(plain.data()), cipher);
  std::array<std::uint8_t, kTagSize> tag{};
  gcm_aes256_digest(&ctx, kTagSize, tag.data());
  // Constant-time compare of the tag.
  std::uint8_t diff = 0;
  for (std::size_t i = 0; i < kTagSize; ++i) diff |= static_cast<std::uint8_t>(tag[i] ^ cipher[length + i]);
  if (diff != 0) return {std::nullopt, "authentication failed (changed text, other key or other use)"};
  return {std::move(plain), {}};
}

std::optional<Crypt::Key> Crypt::LoadOrCreateKey(const std::string& path, std::string& error) {
  error.clear();
  // The second pass serves the case where the read-back below finds no key: a bad file placed
  // meanwhile is then moved aside and a new key made.
  for (int attempt = 0; attempt < 2; ++attempt) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
      std::optional<std::string> text = File::ReadText(path);
      if (!text) {
        error = "cannot read key file " + path;
        return std::nullopt;
      }
      if (std::optional<Key> key = KeyFromText(*text)) return key;
      // WriteKeyFile does not replace an existing file, so the bad one has to leave `path` first.
      const std::string aside = path + ".corrupt";
      if (!File::Move(path, aside)) {
        error = "key file " + path + " holds no key and cannot be moved aside";
        return std::nullopt;
      }
      // A notice, not a failure: a new key can still be returned, so callers must test the
      // optional and not this string.
      error = "key file " + path + " held no key; kept as " + aside + " and a new key made";
    } else if (errno != ENOENT) {
      error = Errno("cannot look at key file", path);
      return std::nullopt;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !File::CreateDirectories(folder)) {
      error = "cannot create the folder of key file " + path;
      return std::nullopt;
    }
    Key key{};
    if (!RandomBytes(key)) {
      error = "no random bytes for a new key";
      return std::nullopt;
    }
    std::string writeError;
    if (!WriteKeyFile(path, Base64Encode(key) + "\n", writeError)) {
      error = writeError;
      return std::nullopt;
    }
    // Read back what is in place: another process may have made it first.
    if (std::optional<std::string> text = File::ReadText(path))
      if (std::optional<Key> placed = KeyFromText(*text)) return placed;
  }
  if (error.empty()) error = "key file " + path + " cannot be made";
  return std::nullopt;
}

}  // namespace engine
