#pragma once
// One T, made on first use.
namespace avg {

template <typename T>
class Singleton {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }
};

}  // namespace avg
