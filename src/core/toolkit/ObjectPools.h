#pragma once
// Pools of plain reusable objects (not scene objects): a borrow gives the
// oldest free object or a new one, a return resets the object and keeps it.
// `max` above 0 caps what is kept (a return is dropped once more than `max`
// are free). Returning one object twice hands it out twice: the pool does
// not check.
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "src/core/toolkit/NewList.h"

namespace avg {

template <typename T>
class AbstractObjectPool {
 public:
  virtual ~AbstractObjectPool() = default;

  // The key reaches only CreateObject; a free object is handed out whatever
  // the key.
  T BorrowObject(std::string_view key = {}) {
    if (queue.empty()) return CreateObject(key);
    T t = std::move(queue.front());
    queue.pop_front();
    return t;
  }
  void ReturnObject(T obj) {
    if (max > 0 && static_cast<int>(queue.size()) > max) return;
    if (!TypeTrue(obj)) return;
    queue.push_back(ResetObject(std::move(obj)));
  }
  // Objects are shared pointers: none is no T.
  static bool TypeTrue(const T& obj) { return obj != nullptr; }
  void Clear() { queue.clear(); }
  int Count() const { return static_cast<int>(queue.size()); }

  int max = 0;

 protected:
  virtual T CreateObject(std::string_view key) = 0;
  virtual T ResetObject(T t) = 0;

  std::deque<T> queue;
};

class StringPool : public AbstractObjectPool<std::shared_ptr<std::string>> {
 protected:
  std::shared_ptr<std::string> CreateObject(std::string_view) override { return std::make_shared<std::string>(); }
  std::shared_ptr<std::string> ResetObject(std::shared_ptr<std::string> t) override {
    t->clear();
    return t;
  }
};

class ListPool : public AbstractObjectPool<Toolkit::NewListPtr> {
 protected:
  Toolkit::NewListPtr CreateObject(std::string_view) override { return Toolkit::NewList::Create(); }
  Toolkit::NewListPtr ResetObject(Toolkit::NewListPtr t) override {
    t->Clear();
    return t;
  }
};

// Streams come back at position 0 with their old length and bytes.
class MemoryStreamPool : public AbstractObjectPool<std::shared_ptr<std::stringstream>> {
 protected:
  std::shared_ptr<std::stringstream> CreateObject(std::string_view) override {
    return std::make_shared<std::stringstream>();
  }
  std::shared_ptr<std::stringstream> ResetObject(std::shared_ptr<std::stringstream> t) override {
    t->clear();
    t->seekg(0);
    t->seekp(0);
    return t;
  }
};

}  // namespace avg
