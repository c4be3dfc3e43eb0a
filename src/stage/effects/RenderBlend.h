#pragma once
// The screen colour filter of the stage: a component on a stage camera that
// passes the camera's finished picture through the material "Shader/RenderBlend"
// with seven values, which select the mode: 0 normal, 1 gray, 2 brown (any
// other value draws as normal).
//
// The pass: l = _Red r + _Green g + _Blue b; the tone's lean in channel k is
// _rK times (m / wK) to the fourth, where wK is the channel's own weight
// (_Red, _Green or _Blue) and m their mean, taken halfway to neutral; the
// tone's channel k is l times that lean, all scaled down so that white stays
// at most white; each pixel moves _LuminosityAmount of the way from its
// colour to the tone.
// Equal weights and tints give gray; the brown values give warm brown tones.
// The normal values (amount 0) leave the picture as it is, and then the
// material is taken off the camera, so the normal picture costs no pass.
//
// One instance is the filter (the last one woken); SetMode and GetMode act
// on it and do nothing (answer 0) while there is none.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace avg {

class RenderBlend : public engine::Component {
 public:
  static constexpr std::string_view ShaderName = "Shader/RenderBlend";
  static constexpr int ModeNormal = 0;
  static constexpr int ModeGray = 1;
  static constexpr int ModeBrown = 2;

  static const std::array<std::string, 7>& Keys();
  static const std::array<float, 7>& NormalValues();
  static const std::array<float, 7>& GrayValues();
  static const std::array<float, 7>& BrownValues();
  // The list a mode draws with (normal for every value but 1 and 2).
  static const std::array<float, 7>& ValuesOf(int mode);

  // Writes the mode's seven values into the filter's material and keeps
  // `mode` as it is given.
  static void SetMode(int mode);
  static int GetMode();
  static RenderBlend* Instance();

  // The colour matrix the seven values of a material make (3 x 3, rows r, g, b).
  static void MatrixOf(const engine::Material& material, float m[3][3]);
  // The registered pass of ShaderName.
  static void Pass(std::uint8_t* rgba, int width, int height, const engine::Material& material);

  const std::shared_ptr<engine::Material>& Mat() const { return mat; }
  // Whether the material is on the camera's post effects now.
  bool OnCamera() const { return m_onCamera; }

  void Awake() override;
  void OnDestroy() override;

  int mode = ModeNormal;

 private:
  void Place();

  std::string shader = std::string(ShaderName);
  std::shared_ptr<engine::Material> mat;
  bool m_onCamera = false;
  static engine::Ref<RenderBlend> inst;
};

}  // namespace avg
