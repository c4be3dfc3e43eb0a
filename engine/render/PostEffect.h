#pragma once
// Full-screen post effects: CPU passes over a camera's picture, looked up by
// the shader name of the material a camera runs. "ColorMix" is built in:
//
//   _Gray   0..1  how far towards the picture's luminance (grey)
//   _Brown  0..1  how far towards brown: the luminance times (1.12, 0.90, 0.65)
//   _Amount 0..1  overall strength, 1 when absent
//
// Each pixel's colour c goes to mix(c, target, _Amount), where target is c
// moved _Gray of the way to grey and then _Brown of the way to brown. The
// screen colour modes are materials with _Gray = 1 or _Brown = 1.
//
// The registered passes are what the program contains and stay for its life.
// A missing pass is logged once per shader and run: each runtime's end
// (Runtime::AtEndOfEveryRun, registered in PostEffect.cpp) forgets which
// shaders were reported.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

class PostEffects {
 public:
  // rgba: RGBA8 rows top-down, width * height pixels, changed in place.
  using Pass = std::function<void(std::uint8_t* rgba, int width, int height, const Material& material)>;

  // A `perPixel` pass changes each pixel from that pixel alone (a colour
  // matrix, say, and not a blur): the frame may then run it part by part.
  static void Register(std::string_view shader, Pass pass, bool perPixel = false);
  static bool IsPerPixel(std::string_view shader);
  // Null when no pass has that shader name.
  static const Pass* Find(std::string_view shader);
  // Runs the material's pass; false (logged once per shader and run) when there is none.
  static bool Apply(const Material& material, std::uint8_t* rgba, int width, int height);
};

// The built-in colour mix.
void ColorMixPass(std::uint8_t* rgba, int width, int height, const Material& material);

// Every pixel's (r, g, b) becomes m times (r, g, b), each channel clamped to
// 0..255; alpha is kept. A matrix within rounding of the identity leaves the
// picture alone without touching a pixel, so a pass that is "off" costs
// nothing. Other passes build on this one (the stage's screen colour modes).
void ApplyColorMatrix(std::uint8_t* rgba, int width, int height, const float m[3][3]);
bool IsIdentityColorMatrix(const float m[3][3]);

}  // namespace engine
