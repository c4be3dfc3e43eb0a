/*
 * Loads the stored keys into a set, then answers lookups from that set and appends new keys to the
 * file. Opening reads the complete lines, cuts off an unfinished one and only then opens the
 * writer. Add and Contains both go through KeyOf, so they agree on the stored form.
 */
#include "src/core/files/KFileCacheList.h"

#include <stdexcept>

#include "src/core/KTool.h"
#include "src/core/Log.h"

namespace avg {

KFileCacheList::KFileCacheList(std::string ioPath, bool isMd5Mode) : _hashSet(&_ownSet), _isMD5(isMd5Mode) {
  Init(ioPath);
}

// The caller's set must outlive this object. Keys it already holds count as present, so Add
// neither writes them nor returns true.
KFileCacheList::KFileCacheList(std::string ioPath, HashSet& refHashSet, bool isMd5Mode)
    : _hashSet(&refHashSet), _isMD5(isMd5Mode) {
  Init(ioPath);
}

// For "a\nbc\nd" the keys are "a" and "bc" and the result is 5, the offset where the unfinished
// "d" starts. Lines are taken as stored and not digested again.
std::size_t KFileCacheList::ReadKeys(std::string_view bytes, HashSet& into) {
  std::size_t complete = 0;
  for (;;) {
    const std::size_t end = bytes.find('\n', complete);
    if (end == std::string_view::npos) return complete;
    into.emplace(KTool::Trim(bytes.substr(complete, end - complete)));
    complete = end + 1;
  }
}

void KFileCacheList::Init(const std::string& ioPath) {
  if (engine::File::Exists(ioPath)) {
    std::optional<std::vector<std::uint8_t>> bytes = engine::File::ReadBytes(ioPath);
    if (!bytes) throw std::runtime_error("Cannot read cache list " + ioPath);
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const std::size_t complete = ReadKeys(text, *_hashSet);
    // Without the cut, the next appended key would join the leftover text and form one wrong line.
    if (complete < bytes->size() && !engine::File::Truncate(ioPath, complete))
      throw std::runtime_error("Cannot cut the partial last line of cache list " + ioPath);
  }
  if (!_writer.Open(ioPath)) throw std::runtime_error("Cannot open cache list " + ioPath + " for appending");
}

std::string KFileCacheList::KeyOf(std::string_view str) const {
  return _isMD5 ? KTool::MD5_16bit(str) : std::string(KTool::Trim(str));
}

bool KFileCacheList::Add(std::string_view str) {
  std::string key = KeyOf(str);
  if (key.find_first_of("\r\n") != std::string::npos) {
    Log::Error("Cache list {0}: a key with a line break is refused", _writer.Path());
    return false;
  }
  if (_hashSet->contains(key)) return false;
  // The file is written before the set, so a failed write does not leave the key marked as
  // present.
  if (!_writer.Write(key + "\n")) throw std::runtime_error("Cannot append to cache list " + _writer.Path());
  _hashSet->insert(std::move(key));
  return true;
}

bool KFileCacheList::Contains(std::string_view str) const { return _hashSet->contains(KeyOf(str)); }

}  // namespace avg
