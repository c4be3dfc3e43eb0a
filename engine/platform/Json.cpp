/*
 * Wraps nlohmann::json so that bad input ends in a log line and an empty optional.
 */
#include "engine/platform/Json.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/File.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string_view source) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    Log::Error(Format("{0}: bad JSON: {1}", source, e.what()));
  }
  return std::nullopt;
}

std::optional<Json> LoadJsonFile(const std::string& path) {
  auto text = File::ReadText(path);
  if (!text) return std::nullopt;
  return ParseJson(*text, path);
}

std::string JsonText(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
