#pragma once
// An append-only text file of keys mirrored in a set, for remembering which
// items were handled across runs: one key per line, each line ended by a
// line feed, blanks at a line's ends ignored. A last line without its line
// feed was cut off by a crash: opening drops it from the file and the set.
// In digest mode a key is stored as KTool::MD5_16bit of the text.
//
// Errors of the file system reach the caller as std::runtime_error.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/platform/File.h"

namespace avg {

class KFileCacheList {
 public:
  using HashSet = std::unordered_set<std::string>;

  KFileCacheList(std::string ioPath, bool isMd5Mode = true);
  // The caller's set receives the file's keys and every key added later.
  KFileCacheList(std::string ioPath, HashSet& refHashSet, bool isMd5Mode = true);
  ~KFileCacheList() { Dispose(); }
  KFileCacheList(const KFileCacheList&) = delete;
  KFileCacheList& operator=(const KFileCacheList&) = delete;

  // True when the key was new: it is in the set and on its own line in the
  // file. A key that would hold a line break is refused (false, logged): it
  // would come back as other keys.
  bool Add(std::string_view str);
  bool Contains(std::string_view str) const;
  std::size_t Count() const { return _hashSet->size(); }
  void Flush() {}  // every line is flushed as it is written
  void Dispose() { _writer.Close(); }

  // The key of a text: its digest in digest mode, else the text trimmed.
  std::string KeyOf(std::string_view str) const;
  // The keys of a cache file's bytes and the length of its complete lines.
  static std::size_t ReadKeys(std::string_view bytes, HashSet& into);

 private:
  void Init(const std::string& ioPath);

  engine::AppendWriter _writer;
  HashSet _ownSet;
  HashSet* _hashSet;
  bool _isMD5 = true;
};

}  // namespace avg
