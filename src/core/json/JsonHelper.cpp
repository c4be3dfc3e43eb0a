/*
 * Hands parsing to nlohmann, which throws on malformed text, and writing to engine::JsonText.
 */
#include "src/core/json/JsonHelper.h"

namespace avg {

engine::Json JsonHelper::ToObject(std::string_view json) { return engine::Json::parse(json); }

std::string JsonHelper::ToJson(const engine::Json& obj) { return engine::JsonText(obj); }

}  // namespace avg
