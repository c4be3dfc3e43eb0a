#pragma once
// The framework's JSON facade: callers convert values to JSON text and back
// through it, and an exchangeable helper does the work. Conversions of a
// type go through nlohmann's to_json / from_json for it. Errors of the
// reader or writer reach the caller unchanged; calling with no helper
// installed throws std::logic_error.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/platform/Json.h"

namespace avg {

class FrameJson {
 public:
  class IJsonHelper {
   public:
    virtual ~IJsonHelper() = default;
    // The JSON value of a text.
    virtual engine::Json ToObject(std::string_view json) = 0;
    // The text of a JSON value, compact.
    virtual std::string ToJson(const engine::Json& obj) = 0;
  };

  // Installs `helper`; a null one is ignored and the previous one stays.
  static void SetJsonHelper(std::shared_ptr<IJsonHelper> helper);
  static IJsonHelper* Helper() { return HelperSlot().get(); }

  static engine::Json ToObject(std::string_view json) { return Installed().ToObject(json); }
  template <typename T>
  static T ToObject(std::string_view json) {
    return Installed().ToObject(json).template get<T>();
  }
  template <typename T>
  static std::string ToJson(const T& obj) {
    return Installed().ToJson(engine::Json(obj));
  }

  // Forgets the helper (tests).
  static void Reset() { HelperSlot().reset(); }

 private:
  static std::shared_ptr<IJsonHelper>& HelperSlot();
  static IJsonHelper& Installed();
};

}  // namespace avg
