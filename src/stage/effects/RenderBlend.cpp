#include "src/stage/effects/RenderBlend.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffect.h"
#include "src/core/Log.h"

namespace avg {

engine::Ref<RenderBlend> RenderBlend::inst;

const std::array<std::string, 7>& RenderBlend::Keys() {
  static const std::array<std::string, 7> keys = {"_Red",  "_Green",  "_Blue",           "_rRed",
                                                  "_rGreen", "_rBlue", "_LuminosityAmount"};
  return keys;
}
const std::array<float, 7>& RenderBlend::NormalValues() {
  static const std::array<float, 7> v = {1, 1, 1, 1, 1, 1, 0};
  return v;
}
const std::array<float, 7>& RenderBlend::GrayValues() {
  static const std::array<float, 7> v = {0.333f, 0.333f, 0.333f, 1, 1, 1, 1};
  return v;
}
const std::array<float, 7>& RenderBlend::BrownValues() {
  static const std::array<float, 7> v = {0.24f, 0.26f, 0.35f, 1.21f, 1.27f, 0.92f, 1};
  return v;
}
const std::array<float, 7>& RenderBlend::ValuesOf(int mode) {
  if (mode == ModeBrown) return BrownValues();
  if (mode == ModeGray) return GrayValues();
  return NormalValues();
}

RenderBlend* RenderBlend::Instance() { return inst.Get(); }

void RenderBlend::SetMode(int newMode) {
  RenderBlend* self = inst.Get();
  if (!self) return;
  const auto& values = ValuesOf(newMode);
  if (self->mat)
    for (std::size_t i = 0; i < values.size(); ++i) self->mat->SetFloat(Keys()[i], values[i]);
  self->mode = newMode;
  self->Place();
}

int RenderBlend::GetMode() {
  RenderBlend* self = inst.Get();
  return self ? self->mode : ModeNormal;
}

void RenderBlend::MatrixOf(const engine::Material& material, float m[3][3]) {
  const auto& keys = Keys();
  const auto& normal = NormalValues();
  float v[7];
  for (std::size_t i = 0; i < 7; ++i) v[i] = material.GetFloat(keys[i], normal[i]);
  const float amount = v[6];
  const float mean = (v[0] + v[1] + v[2]) / 3;
  const float weights = v[0] + v[1] + v[2];
  // The brown weights and tints differ only a little from channel to
  // channel; taken as they are they lean the picture to a yellow olive. The
  // weights' balance to the fourth power gives them a clear warm lean, and
  // that lean is taken halfway to neutral, as an old photograph's brown is
  // muted. Equal weights and tints lean nowhere, so gray stays gray.
  float tone[3];
  float most = 0;
  for (int r = 0; r < 3; ++r) {
    const float balance = v[r] > 0 ? mean / v[r] : 1.0f;
    tone[r] = std::max(0.0f, v[3 + r] * balance * balance * balance * balance);
    most = std::max(most, tone[r]);
  }
  float brightest = 0;
  for (int r = 0; r < 3; ++r) {
    tone[r] = most > 0 ? (0.5f + 0.5f * tone[r] / most) * most : 0.0f;
    brightest = std::max(brightest, tone[r] * weights);
  }
  // White keeps its brightest channel at white rather than clipping the highlights.
  const float scale = brightest > 1 ? 1 / brightest : 1.0f;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      m[r][c] = (1 - amount) * (r == c ? 1.0f : 0.0f) + amount * tone[r] * scale * v[c];
}

void RenderBlend::Pass(std::uint8_t* rgba, int width, int height, const engine::Material& material) {
  float m[3][3];
  MatrixOf(material, m);
  engine::ApplyColorMatrix(rgba, width, height, m);
}

void RenderBlend::Awake() {
  inst = engine::Ref<RenderBlend>(this);
  if (!engine::PostEffects::Find(shader)) engine::PostEffects::Register(shader, &RenderBlend::Pass, true);
  mat = std::make_shared<engine::Material>(shader, "RenderBlend");
  SetMode(mode);
}

void RenderBlend::OnDestroy() {
  if (auto* camera = OwnerPtr() ? OwnerPtr()->GetComponent<engine::Camera>() : nullptr; camera && mat)
    camera->RemovePostEffect(mat.get());
  m_onCamera = false;
  if (inst.Get() == this) inst = {};
}

// The material runs over the camera's picture only while it changes it.
void RenderBlend::Place() {
  engine::Camera* camera = OwnerPtr() ? OwnerPtr()->GetComponent<engine::Camera>() : nullptr;
  if (!camera || !mat) {
    if (!camera) Log::Warning("RenderBlend: no camera on \"{0}\"; the colour mode is not drawn",
                              OwnerPtr() ? OwnerPtr()->Name() : std::string());
    return;
  }
  float m[3][3];
  MatrixOf(*mat, m);
  const bool wanted = !engine::IsIdentityColorMatrix(m);
  if (wanted == m_onCamera) return;
  if (wanted) camera->AddPostEffect(mat);
  else camera->RemovePostEffect(mat.get());
  m_onCamera = wanted;
}

}  // namespace avg
