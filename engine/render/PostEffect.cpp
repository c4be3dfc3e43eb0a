/*
 * Runs CPU passes over RGBA8 pictures, picked by a material's shader name from one table for the
 * whole process. Apply finds the pass and calls it on the pixels in place. The built-in mix folds
 * its settings into one 3x3 matrix and hands that to ApplyColorMatrix, which turns it into 10-bit
 * integers and works through the pixels with AVX2, SSE2 or plain code. The vector loops stop at
 * the last full group, and MixRest finishes from that index with the same arithmetic, so a pixel's
 * result does not depend on which loop reached it.
 */
#include "engine/render/PostEffect.h"

#include <algorithm>
#include <cmath>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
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

// Built on the first call, so a Register from another file's static initialiser already finds the
// table, with ColorMix in it.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

// The passes are the program's; which shaders were reported missing is the
// run's, so the next run reports them again.
[[maybe_unused]] const bool kReportsEndWithEachRun =
    Runtime::AtEndOfEveryRun([](Runtime&) { TheRegistry().reported.clear(); });

}  // namespace

// A second registration under the same name replaces the first, ColorMix included. An empty pass
// may be stored, but Find then treats the name as having none.
void PostEffects::Register(std::string_view shader, Pass pass, bool perPixel) {
  Registry& r = TheRegistry();
  r.passes[std::string(shader)] = std::move(pass);
  // The flag follows the newest pass: without the erase, a blur registered over a per-pixel pass
  // would keep the old mark and could be run in parts.
  if (perPixel) r.perPixel.insert(std::string(shader));
  else r.perPixel.erase(std::string(shader));
}

bool PostEffects::IsPerPixel(std::string_view shader) {
  Registry& r = TheRegistry();
  // The Find comes first so that a flagged name whose pass is empty answers false.
  return Find(shader) && r.perPixel.count(std::string(shader)) > 0;
}

const PostEffects::Pass* PostEffects::Find(std::string_view shader) {
  auto& passes = TheRegistry().passes;
  auto it = passes.find(std::string(shader));
  // An empty std::function throws when called, so it counts as missing and callers need only test
  // for null. The pointer leads into the table: registering the name again changes the pass behind
  // it.
  return it == passes.end() || !it->second ? nullptr : &it->second;
}

bool PostEffects::Apply(const Material& material, std::uint8_t* rgba, int width, int height) {
  const Pass* pass = Find(material.Shader());
  if (!pass) {
    // insert reports true only for a name not seen yet, which gives one warning per shader. A
    // second material with the same missing shader stays silent.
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
  // With these settings the matrix would be the identity, so the pixels need no visit.
  if (amount <= 0 || (gray <= 0 && brown <= 0)) return;
  // Every step is linear in the colour, so the whole mix is one 3x3 matrix.
  const float lum[3] = {0.299f, 0.587f, 0.114f};
  const float tone[3] = {1.12f, 0.90f, 0.65f};  // brown: luminance times this, clamped
  float m[3][3];
  // The rows are output channels, the columns input channels. Full grey gives three equal rows
  // (0.299, 0.587, 0.114). Full brown scales those rows by the tone, so white comes out as (255,
  // 230, 166), red having been clamped from 286.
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

// The tolerance is half a fixed-point step: entries closer than that round to 1024 or 0, and (1024
// * p + 512) >> 10 gives p back.
bool IsIdentityColorMatrix(const float m[3][3]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (std::abs(m[r][c] - (r == c ? 1.0f : 0.0f)) > 0.5f / 1024.0f) return false;
  return true;
}

namespace {

// Each output channel is (m0 r + m1 g + m2 b + 512) >> 10, clamped to
// 0..255, with the matrix in 10-bit fixed point: the same integers in every
// loop below, so each gives the same pixels.
void MixRest(std::uint8_t* rgba, std::size_t from, std::size_t n, const int fixed[3][3]) {
  for (std::size_t i = from; i < n; ++i) {
    std::uint8_t* p = rgba + i * 4;
    // Copied out first, because p is also the output and the later channels still need the old
    // values.
    const int r = p[0], g = p[1], b = p[2];
    for (int k = 0; k < 3; ++k) {
      // The 512 is half a step, for rounding. Grey has the coefficients 306, 601 and 117, which
      // add up to 1024, so white stays 255; pure red gives (306 * 255 + 512) >> 10 = 76.
      int v = (fixed[k][0] * r + fixed[k][1] * g + fixed[k][2] * b + 512) >> 10;
      p[k] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
  }
}

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels at a time where the processor has AVX2: per channel two
// 16-bit multiply-adds per lane ((r, g) and (b, 1)), clamped by saturation.
// Equal rows (gray) are worked out once and written to all three channels.
__attribute__((target("avx2"))) inline __m256i MixChannel(__m256i rg, __m256i b1, __m256i rgCoef, __m256i b1Coef) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i v = _mm256_add_epi32(_mm256_madd_epi16(rg, rgCoef), _mm256_madd_epi16(b1, b1Coef));
  v = _mm256_srai_epi32(v, 10);
  // Saturated to 16 bits and clamped; the lanes stay 32 bits wide.
  v = _mm256_min_epi16(_mm256_max_epi16(_mm256_packs_epi32(v, v), zero), _mm256_set1_epi16(255));
  return _mm256_unpacklo_epi16(v, zero);
}

// Returns how many pixels were done, a multiple of eight; the caller finishes the rest. Call it
// only after HasAvx2 has said yes.
__attribute__((target("avx2"))) std::size_t MixAvx2(std::uint8_t* rgba, std::size_t n, const int fixed[3][3]) {
  const __m256i byte = _mm256_set1_epi32(0xff);
  // A 1 in the upper half of each lane meets the 512 in b1Coef, so the multiply-add also adds the
  // rounding term.
  const __m256i one = _mm256_set1_epi32(1 << 16);
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  __m256i rgCoef[3], b1Coef[3];
  for (int k = 0; k < 3; ++k) {
    // The low half multiplies red, the high half green. The mask stops a negative red
    // coefficient's sign bits from spilling into green's half. Coefficients must fit signed 16
    // bits, so matrix entries have to lie from -32 to just under 32.
    rgCoef[k] = _mm256_set1_epi32(static_cast<int>((static_cast<std::uint32_t>(fixed[k][1]) << 16) |
                                                   (static_cast<std::uint32_t>(fixed[k][0]) & 0xffffu)));
    b1Coef[k] = _mm256_set1_epi32(static_cast<int>((512u << 16) | (static_cast<std::uint32_t>(fixed[k][2]) & 0xffffu)));
  }
  const bool sameRows = fixed[0][0] == fixed[1][0] && fixed[0][0] == fixed[2][0] && fixed[0][1] == fixed[1][1] &&
                        fixed[0][1] == fixed[2][1] && fixed[0][2] == fixed[1][2] && fixed[0][2] == fixed[2][2];
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgba + i * 4));
    const __m256i r = _mm256_and_si256(px, byte);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(px, 8), byte);
    const __m256i b = _mm256_and_si256(_mm256_srli_epi32(px, 16), byte);
    const __m256i rg = _mm256_or_si256(r, _mm256_slli_epi32(g, 16));
    const __m256i b1 = _mm256_or_si256(b, one);
    const __m256i alpha = _mm256_and_si256(px, alphaMask);
    __m256i out;
    if (sameRows) {
      const __m256i v = MixChannel(rg, b1, rgCoef[0], b1Coef[0]);
      out = _mm256_or_si256(_mm256_or_si256(v, _mm256_slli_epi32(v, 8)), _mm256_slli_epi32(v, 16));
    } else {
      const __m256i cr = MixChannel(rg, b1, rgCoef[0], b1Coef[0]);
      const __m256i cg = MixChannel(rg, b1, rgCoef[1], b1Coef[1]);
      const __m256i cb = MixChannel(rg, b1, rgCoef[2], b1Coef[2]);
      out = _mm256_or_si256(_mm256_or_si256(cr, _mm256_slli_epi32(cg, 8)), _mm256_slli_epi32(cb, 16));
    }
    // The mixed colour leaves the top byte zero, so the old alpha can simply be or-ed in. Loads
    // and stores are the unaligned kind, as rgba may start anywhere.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(rgba + i * 4), _mm256_or_si256(out, alpha));
  }
  return i;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

void ApplyColorMatrix(std::uint8_t* rgba, int width, int height, const float m[3][3]) {
  if (!rgba || width <= 0 || height <= 0 || IsIdentityColorMatrix(m)) return;
  int fixed[3][3];
  // The cast cuts towards zero, so half is added or taken away by sign to round to nearest: -0.3
  // becomes -307.2, then -307.7, then -307.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) fixed[r][c] = static_cast<int>(m[r][c] * 1024.0f + (m[r][c] >= 0 ? 0.5f : -0.5f));
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::size_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (HasAvx2()) {
    // For ten pixels this does eight and MixRest the last two.
    i = MixAvx2(rgba, n, fixed);
    MixRest(rgba, i, n, fixed);
    return;
  }
#endif
#if defined(__SSE2__)
  // Four pixels at a time, as above.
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
  // Takes what the loop above left, or the whole picture where no vector loop was built and i is
  // still 0.
  MixRest(rgba, i, n, fixed);
}

}  // namespace engine
