#pragma once
// The pieces the stage frame benchmarks build their scenery from: painted
// pictures, camera tweens aimed at one object and run from a bank, the
// sample's glow and falling sparks, and orthographic cameras.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "src/stage/camera/CameraMove.h"
#include "src/stage/camera/CameraTween.h"

namespace benchscenery {

using namespace engine;

inline std::shared_ptr<Texture> Painted(int w, int h, int shade, std::uint8_t alpha) {
  auto t = std::make_shared<Texture>(w, h, "painted");
  auto& px = t->MutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(20 + shade + 60 * x / w + ((x * 7 + y * 3) & 15));
      p[1] = static_cast<std::uint8_t>(20 + 90 * y / h + ((x ^ y) & 7));
      p[2] = static_cast<std::uint8_t>(60 + 120 * (x + y) / (w + h));
      p[3] = alpha;
    }
  return t;
}

// A camera tween aimed at one object: the kinds differ only in what their
// refresh writes, which is what this one does for each.
enum class Kind { Main, Background, Character };
class AimedTween : public avg::CameraTween {
 public:
  AimedTween(GameObject* aim, Kind kind) : m_aim(aim), m_kind(kind) {}
  void Refresh() override {
    const avg::CameraMove& m = camArgs;
    switch (m_kind) {
      case Kind::Main:
        m_aim->SetLocalPosition({m.GetPointX(), m.GetPointY(), 0});
        m_aim->SetLocalScale({m.GetZoomX(), m.GetZoomY(), 1});
        break;
      case Kind::Background:
        m_aim->SetLocalPosition({m.GetTotalX(), m.GetTotalY(), 0});
        m_aim->SetSizeDelta({1280 * m.GetZoomX(), 720 * m.GetZoomY()});
        break;
      case Kind::Character:
        m_aim->SetLocalPosition({m.GetPointX(), m.GetPointY(), 0});
        m_aim->SetLocalScale({m.GetZoomX(), m.GetZoomY(), 1});
        break;
    }
  }

 private:
  GameObject* m_aim;
  Kind m_kind;
};

// A bank's long run (a million frames: it never ends while measured).
inline std::unique_ptr<AimedTween> Tween(GameObject* aim, Kind kind, float pointx, float zoom) {
  avg::CameraParamter bank;
  bank.PointX.Num = pointx;
  bank.PointY.Num = -20;
  bank.ZoomX.Num = bank.ZoomY.Num = zoom;
  bank.SetPattern(3, 0, 3, 0);
  for (auto f : {&avg::CameraFlag::OnPointX, &avg::CameraFlag::OnPointY, &avg::CameraFlag::OnZoomX,
                 &avg::CameraFlag::OnZoomY})
    (bank._cameraFlag.*f)();
  bank.SetCount(1000000);
  auto tween = std::make_unique<AimedTween>(aim, kind);
  avg::SetupCameraMove(bank, tween->CamArgs());
  tween->Do();
  return tween;
}

// The sample's glow: a soft round spot, white to clear.
inline std::shared_ptr<Sprite> Glow() {
  const int n = 128;
  auto t = std::make_shared<Texture>(n, n, "glow");
  auto& px = t->MutablePixels();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float d = std::hypot(x - n / 2.0f, y - n / 2.0f) / (n / 2.0f);
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
      p[0] = 255, p[1] = 244, p[2] = 216;
      p[3] = static_cast<std::uint8_t>(255 * std::max(0.0f, 1 - d));
    }
  return Sprite::Whole(t, "glow");
}

// Falling sparks as the sample's lantern drops them, `alive` of them at once.
inline std::shared_ptr<ParticleSettings> Sparks(std::size_t alive) {
  auto s = std::make_shared<ParticleSettings>();
  s->duration = 4;
  s->loop = true;
  // A few over `alive`: the particles that die in a frame are replaced by
  // the next frame's emission, so the count dips a little under its cap.
  s->maxParticles = static_cast<int>(alive) + 16;
  s->startLifetime = {4, 5};
  s->startSpeed = {0.2f, 0.9f};
  s->startSize = {0.1f, 0.26f};
  s->gravity = 1.5f;
  s->emissionRate = 200;  // the cap is reached within 3 s and held
  s->shape.type = ParticleShape::Type::Box;
  s->shape.box = {17, 0.4f, 0};
  s->colorOverLifetime = {{0, Color{1, 0.94f, 0.75f, 1}}, {0.6f, Color{1, 0.63f, 0.25f, 0.88f}},
                          {1, Color{1, 0.38f, 0.13f, 0}}};
  s->sizeOverLifetime = {{0, 1}, {1, 0.35f}};
  s->sprite = Glow();
  return s;
}

inline Camera* CameraAt(const std::string& name, float size, float depth, CameraClearFlags clear) {
  GameObject* o = GameObject::Create(name);
  o->SetLocalPosition({0, 0, -10});
  auto* camera = o->AddComponent<Camera>();
  camera->SetOrthographicSize(size);
  camera->SetDepth(depth);
  camera->SetClearFlags(clear);
  return camera;
}

}  // namespace benchscenery
