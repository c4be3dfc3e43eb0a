#pragma once
// A list of listeners a widget calls when something happens (click, value
// changed). Listeners are code added at run time, so a copy of a widget
// (Instantiate) starts with none: they would point at the original's world.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"

namespace engine {

template <typename... Args>
class CanvasEvent {
 public:
  using Listener = std::function<void(Args...)>;

  CanvasEvent() = default;
  explicit CanvasEvent(std::string name) : name_(std::move(name)) {}
  CanvasEvent(const CanvasEvent& other) : name_(other.name_) {}
  CanvasEvent& operator=(const CanvasEvent& other) {
    name_ = other.name_;
    listeners_.clear();
    return *this;
  }

  // Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    if (!fn) return 0;
    listeners_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->id == id) {
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }

  // Calls every listener in the order added; an exception ends only that
  // listener's call. Listeners added or removed meanwhile take effect next time.
  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) Guarded(name_.empty() ? std::string("event listener") : name_, [&] { e.fn(args...); });
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::string name_;
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

}  // namespace engine
