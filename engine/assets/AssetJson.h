#pragma once
// Reading the JSON forms of assets: field helpers that throw AssetDataError
// with a text naming the field, caught once per asset and logged.
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine::assetjson {

using Json = nlohmann::json;

struct AssetDataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The object itself; throws unless `v` is an object.
const Json& Object(const Json& v, std::string_view what);
// Optional fields: `fallback` when absent, an error when of the wrong type.
float Number(const Json& o, const char* key, float fallback);
int Integer(const Json& o, const char* key, int fallback);
bool Boolean(const Json& o, const char* key, bool fallback);
std::string Text(const Json& o, const char* key, std::string_view fallback = {});
// Required fields.
float RequiredNumber(const Json& o, const char* key);
std::string RequiredText(const Json& o, const char* key);
// An array field (empty when absent).
const Json& Array(const Json& o, const char* key);
// A number read from a value (not a field).
float NumberValue(const Json& v, std::string_view what);

// "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] in 0..1.
Color ColorValue(const Json& v, std::string_view what);
// [x, y].
Vec2 Vec2Value(const Json& v, std::string_view what);
// [x, y, z, w] (missing trailing values are 0).
Color Vec4Value(const Json& v, std::string_view what);

}  // namespace engine::assetjson
