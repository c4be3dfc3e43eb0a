/*
 * Turns JSON into checked engine values, throwing AssetDataError with a text that names the field
 * or value at fault. The field readers go through Field, which treats a missing key and a null
 * alike: both give the fallback, or an error in the Required forms. The value readers take the
 * JSON value itself and read array components through NumberValue.
 */
#include "engine/assets/AssetJson.h"

#include <cmath>
#include <limits>

#include "engine/core/Format.h"

namespace engine::assetjson {
namespace {

[[noreturn]] void Fail(std::string text) { throw AssetDataError(std::move(text)); }

const Json* Field(const Json& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() || it->is_null() ? nullptr : &*it;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const Json& Object(const Json& v, std::string_view what) {
  if (!v.is_object()) Fail(Format("{0} must be an object", what));
  return v;
}

float NumberValue(const Json& v, std::string_view what) {
  if (!v.is_number()) Fail(Format("{0} must be a number", what));
  double d = v.get<double>();
  // A number beyond a float's range would turn infinite in the float.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(Format("{0} must be finite", what));
  return static_cast<float>(d);
}

float Number(const Json& o, const char* key, float fallback) {
  const Json* f = Field(o, key);
  return f ? NumberValue(*f, Format("\"{0}\"", key)) : fallback;
}

int Integer(const Json& o, const char* key, int fallback) {
  const Json* f = Field(o, key);
  if (!f) return fallback;
  // A number written 3.0 is stored as floating point and is refused here, though its value is
  // whole.
  if (!f->is_number_integer()) Fail(Format("\"{0}\" must be an integer", key));
  auto v = f->get<long long>();
  // Results stay within -2147483647 to 2147483647, so negating one cannot overflow a 32-bit int.
  if (v < -2147483647LL || v > 2147483647LL) Fail(Format("\"{0}\" is out of range", key));
  return static_cast<int>(v);
}

bool Boolean(const Json& o, const char* key, bool fallback) {
  const Json* f = Field(o, key);
  if (!f) return fallback;
  if (!f->is_boolean()) Fail(Format("\"{0}\" must be true or false", key));
  return f->get<bool>();
}

std::string Text(const Json& o, const char* key, std::string_view fallback) {
  const Json* f = Field(o, key);
  if (!f) return std::string(fallback);
  if (!f->is_string()) Fail(Format("\"{0}\" must be a text", key));
  return f->get<std::string>();
}

float RequiredNumber(const Json& o, const char* key) {
  if (!Field(o, key)) Fail(Format("\"{0}\" is missing", key));
  return Number(o, key, 0);
}

// An empty text counts as present; a caller that needs more checks it itself, as the manifest does
// with bundle names.
std::string RequiredText(const Json& o, const char* key) {
  if (!Field(o, key)) Fail(Format("\"{0}\" is missing", key));
  return Text(o, key);
}

const Json& Array(const Json& o, const char* key) {
  // Static, so that the reference returned for an absent field stays valid. Otherwise the result
  // points into o, which must outlive its use.
  static const Json empty = Json::array();
  const Json* f = Field(o, key);
  if (!f) return empty;
  if (!f->is_array()) Fail(Format("\"{0}\" must be an array", key));
  return *f;
}

Color ColorValue(const Json& v, std::string_view what) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 1 for the six-digit form. "#FF8000" gives count 3 and the pairs FF, 80 and
      // 00, so 255/255 = 1, 128/255 = about 0.502, and 0.
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      const std::size_t count = (s.size() - 1) / 2;  // 3 or 4 components
      for (std::size_t k = 0; k < count; ++k) {
        int hi = HexDigit(s[1 + 2 * k]), lo = HexDigit(s[2 + 2 * k]);
        if (hi < 0 || lo < 0) ok = false;
        else c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) return {c[0], c[1], c[2], c[3]};
    }
    Fail(Format("{0}: \"{1}\" is not a colour (#RRGGBB or #RRGGBBAA)", what, s));
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    Color c;
    c.r = NumberValue(v[0], what);
    c.g = NumberValue(v[1], what);
    c.b = NumberValue(v[2], what);
    c.a = v.size() == 4 ? NumberValue(v[3], what) : 1.0f;
    return c;
  }
  Fail(Format("{0} must be a colour", what));
}

Vec2 Vec2Value(const Json& v, std::string_view what) {
  if (!v.is_array() || v.size() != 2) Fail(Format("{0} must be [x, y]", what));
  return {NumberValue(v[0], what), NumberValue(v[1], what)};
}

// Unlike a colour's alpha, a missing fourth value is 0: [1, 2] gives 1, 2, 0, 0, carried in a
// Color.
Color Vec4Value(const Json& v, std::string_view what) {
  if (!v.is_array() || v.empty() || v.size() > 4) Fail(Format("{0} must be [x, y, z, w]", what));
  float c[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < v.size(); ++i) c[i] = NumberValue(v[i], what);
  return {c[0], c[1], c[2], c[3]};
}

}  // namespace engine::assetjson
