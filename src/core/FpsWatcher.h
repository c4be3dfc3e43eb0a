#pragma once
// The frame-rate overlay: a screen-overlay canvas "__FPSCanvas__" with a text
// "FPSText" in the top-left corner showing the memory in use and a smoothed
// frame rate, refreshed every 30th frame.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace avg {

class FpsWatcher {
 public:
  explicit FpsWatcher(float sensitivity);
  ~FpsWatcher();
  FpsWatcher(const FpsWatcher&) = delete;
  FpsWatcher& operator=(const FpsWatcher&) = delete;

  void Update();
  // Empties the overlay text (the overlay stays).
  void Clear();
  // Smooths `value` into the running value and formats that with `format`.
  std::string Watch(std::string_view format, float value);

  float Value() const { return _value; }
  engine::Text* CacheText() const { return _cacheText.Get(); }

 private:
  float _value = 0;
  float _sensitivity;
  std::string _cacheMemoryStr;
  std::string _cacheFPSStr;
  engine::Ref<engine::Text> _cacheText;
  engine::Ref<engine::GameObject> _canvas;
};

}  // namespace avg
