#pragma once
// JSON is nlohmann::json. These helpers never throw: bad text is logged and
// gives an empty optional, and text output replaces invalid UTF-8 instead of
// throwing on it.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

// `source` names the text in the log line (a file name, "SDK answer", ...).
std::optional<Json> ParseJson(std::string_view text, std::string_view source = "JSON");
std::optional<Json> LoadJsonFile(const std::string& path);
// Compact text (indent < 0) or indented text.
std::string JsonText(const Json& value, int indent = -1);

}  // namespace engine
