#include "engine/render/PostEffect.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct Registry {
  std::unordered_map<std::string, PostEffects::Pass> passes;
  std::set<std::string> reported;
  Registry() { passes["ColorMix"] = ColorMixPass; }
};

Registry& TheRegistry() {
  static Registry r;
  return r;
}

}  // namespace

void PostEffects::Register(std::string_view shader, Pass pass) { TheRegistry().passes[std::string(shader)] = std::move(pass); }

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
  int fixed[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) fixed[r][c] = static_cast<int>(m[r][c] * 1024.0f + (m[r][c] >= 0 ? 0.5f : -0.5f));
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* p = rgba + i * 4;
    const int r = p[0], g = p[1], b = p[2];
    for (int k = 0; k < 3; ++k) {
      int v = (fixed[k][0] * r + fixed[k][1] * g + fixed[k][2] * b + 512) >> 10;
      p[k] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
  }
}

}  // namespace engine
