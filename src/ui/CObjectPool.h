#pragma once
// A registry of plain objects by integer id (ids from 100 up). It belongs to
// the running game: a new run starts empty at 100 again.
#include <memory>
#include <unordered_map>

namespace avg {

class CObjectPool {
 public:
  static std::unordered_map<int, std::shared_ptr<void>>& Objects();
  // The next id (100 first), then one more.
  static int GetObjectId();
  // A new T, stored under the next id, which goes to `objectId`.
  template <typename T>
  static std::shared_ptr<T> CreateObject(int& objectId) {
    auto obj = std::make_shared<T>();
    objectId = GetObjectId();
    Objects()[objectId] = obj;
    return obj;
  }
  static void SetObject(int uid, std::shared_ptr<void> obj) { Objects()[uid] = std::move(obj); }
  static void RemoveObject(int uid) { Objects().erase(uid); }
  static void Reset();
};

}  // namespace avg
