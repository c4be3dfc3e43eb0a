#include "engine/render/PostEffect.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <set>
#include <unordered_map>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

struct Registry {
  std::unordered_map<std::string, PostEffects::Pass> passes;
  std::set<std::string> perPixel;
  std::set<std::string> reported;
  Registry() {
    passes["ColorMix"] = ColorMixPass;
    perPixel.insert("ColorMix");
  }
};

Registry& TheRegistry() {
  static Registry r;
  return r;
}

// The passes are the program's; which shaders were reported missing is the
// run's, so the next run reports them again.
[[maybe_unused]] const bool kReportsEndWithEachRun =
    Runtime::AtEndOfEveryRun([](Runtime&) { TheRegistry().reported.clear(); });

}  // namespace

void PostEffects::Register(std::string_view shader, Pass pass, bool perPixel) {
  Registry& r = TheRegistry();
  r.passes[std::string(shader)] = std::move(pass);
  if (perPixel) r.perPixel.insert(std::string(shader));
  else r.perPixel.erase(std::string(shader));
}

bool PostEffects::IsPerPixel(std::string_view shader) {
  Registry& r = TheRegistry();
  return Find(shader) && r.perPixel.count(std::string(shader)) > 0;
}

const PostEffects::Pass* PostEffects::Find(std::string_view shader) {
  auto& passes = TheRegistry().passes;
  auto it = passes.find(std::string(shader));
  return it == passes.end() || !it->second ? nullptr : &it->second;
}

bool PostEffects::Apply(const Material& material, std::uint8_t* rgba, int width, int height) {
  const Pass* pass = Find(material.Shader());
  if (!pass) {
    if (TheRegistry().reported.insert(material.Shader()).second)
      Log::Warning(Format("Post effect: no pass for shader \"{0}\" (material {1})", material.Shader(), material.Name()));
    return false;
  }
  (*pass)(rgba, width, height, material);
  return true;
}

void ColorMixPass(std::uint8_t* rgba, int width, int height, const Material& material) {
  const float gray = Clamp01(material.GetFloat("_Gray", 0));
  const float brown = Clamp01(material.GetFloat("_Brown", 0));
  const float amount = Clamp01(material.GetFloat("_Amount", 1));
  if (amount <= 0 || (gray <= 0 && brown <= 0)) return;
  // Every step is linear in the colour, so the whole mix is one 3x3 matrix.
  const float lum[3] = {0.299f, 0.587f, 0.114f};
  const float tone[3] = {1.12f, 0.90f, 0.65f};  // brown: luminance times this, clamped
  float m[3][3];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      float id = r == c ? 1.0f : 0.0f;
      float g = id + gray * (lum[c] - id);                  // towards grey
      float b = g + brown * (tone[r] * lum[c] - g);  // towards brown
      m[r][c] = id + amount * (b - id);
    }
  }
  ApplyColorMatrix(rgba, width, height, m);
}

bool IsIdentityColorMatrix(const float m[3][3]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (std::abs(m[r][c] - (r == c ? 1.0f : 0.0f)) > 0.5f / 1024.0f) return false;
  return true;
}

void ApplyColorMatrix(std::uint8_t* rgba, int width, int height, const float m[3][3]) {
  if (!rgba || width <= 0 || height <= 0 || IsIdentityColorMatrix(m)) return;
  int fixed[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) fixed[r][c] = static_cast<int>(m[r][c] * 1024.0f + (m[r][c] >= 0 ? 0.5f : -0.5f));
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::size_t i = 0;
#if defined(__SSE2__)
  // Four pixels at a time: each output channel is (m0 r + m1 g + m2 b + 512) >> 10,
  // as two 16-bit multiply-adds per lane ((r, g) and (b, 1)), clamped by saturation.
  const __m128i zero = _mm_setzero_si128();
  const __m128i byte = _mm_set1_epi32(0xff);
  __m128i rgCoef[3], b1Coef[3];
  for (int k = 0; k < 3; ++k) {
    rgCoef[k] = _mm_set1_epi32(static_cast<int>((static_cast<std::uint32_t>(fixed[k][1]) << 16) |
                                                (static_cast<std::uint32_t>(fixed[k][0]) & 0xffffu)));
    b1Coef[k] = _mm_set1_epi32(static_cast<int>((512u << 16) | (static_cast<std::uint32_t>(fixed[k][2]) & 0xffffu)));
  }
  for (; i + 4 <= n; i += 4) {
    __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + i * 4));
    const __m128i r = _mm_and_si128(px, byte);
    const __m128i g = _mm_and_si128(_mm_srli_epi32(px, 8), byte);
    const __m128i b = _mm_and_si128(_mm_srli_epi32(px, 16), byte);
    const __m128i rg = _mm_or_si128(r, _mm_slli_epi32(g, 16));
    const __m128i b1 = _mm_or_si128(b, _mm_set1_epi32(1 << 16));
    __m128i out[3];
    for (int k = 0; k < 3; ++k) {
      __m128i v = _mm_add_epi32(_mm_madd_epi16(rg, rgCoef[k]), _mm_madd_epi16(b1, b1Coef[k]));
      v = _mm_srai_epi32(v, 10);
      v = _mm_packs_epi32(v, v);                         // to 16 bits, saturated
      v = _mm_min_epi16(_mm_max_epi16(v, zero), _mm_set1_epi16(255));
      out[k] = _mm_unpacklo_epi16(v, zero);             // back to 32-bit lanes
    }
    const __m128i alpha = _mm_andnot_si128(_mm_set1_epi32(0x00ffffff), px);
    px = _mm_or_si128(_mm_or_si128(out[0], _mm_slli_epi32(out[1], 8)), _mm_or_si128(_mm_slli_epi32(out[2], 16), alpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rgba + i * 4), px);
  }
#endif
  for (; i < n; ++i) {
    std::uint8_t* p = rgba + i * 4;
    const int r = p[0], g = p[1], b = p[2];
    for (int k = 0; k < 3; ++k) {
      int v = (fixed[k][0] * r + fixed[k][1] * g + fixed[k][2] * b + 512) >> 10;
      p[k] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
  }
}

}  // namespace engine
