#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/Painter.h"
#include "tests/engine/render/PixelCheck.h"

namespace rendertest {

// A 320 x 180 design (and frame): canvas point (x, y) is pixel (160 + x, 90 - y).
class DrawTest : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;
  DrawTest() {
    engine::Screen::SetDesignSize({kW, kH});
    engine::Screen::SetSize(kW, kH);
    rt = std::make_unique<engine::Runtime>();
    painter = std::make_unique<engine::Painter>(kW, kH);
    system = std::make_unique<engine::RenderSystem>(*painter);
    system->Install(*rt);
  }
  ~DrawTest() override {
    system.reset();
    rt.reset();
    engine::Screen::SetDesignSize({1280, 720});
    engine::Screen::SetSize(1280, 720);
  }

  engine::GameObject* Overlay(const char* name = "Canvas") {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->AddComponent<engine::Canvas>();
    return o;
  }
  // A rect object of size w x h centred at canvas point (x, y) of its parent.
  engine::GameObject* Box(engine::GameObject* parent, const char* name, float x, float y, float w, float h) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->MakeRect();
    o->SetSizeDelta({w, h});
    o->SetAnchoredPosition({x, y});
    return o;
  }
  engine::Image* Img(engine::GameObject* parent, const char* name, float x, float y, float w, float h, engine::Color c) {
    auto* img = Box(parent, name, x, y, w, h)->AddComponent<engine::Image>();
    img->SetColor(c);
    return img;
  }
  void Draw() { system->ComposeFrame(); }
  void Expect(float x, float y, engine::Color c, const char* what, float tol = 0.025f) {
    ExpectPixel(*painter, static_cast<int>(kW / 2 + x), static_cast<int>(kH / 2 - y), c, what, tol);
  }
  engine::Color At(float x, float y) { return painter->ReadPixel(static_cast<int>(kW / 2 + x), static_cast<int>(kH / 2 - y)); }

  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<engine::Painter> painter;
  std::unique_ptr<engine::RenderSystem> system;
};

inline constexpr engine::Color kRed{1, 0, 0, 1};
inline constexpr engine::Color kGreen{0, 1, 0, 1};
inline constexpr engine::Color kBlue{0, 0, 1, 1};
inline constexpr engine::Color kBlack{0, 0, 0, 1};
inline constexpr engine::Color kWhite{1, 1, 1, 1};

// A texture whose left half is `left` and right half `right` (top and bottom alike),
// or, with vertical, whose top half is `left` and bottom half `right`.
inline std::shared_ptr<engine::Texture> Halves(engine::Color left, engine::Color right, bool vertical = false) {
  auto t = std::make_shared<engine::Texture>(64, 64, "halves");
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) t->SetPixel(x, y, (vertical ? y < 32 : x < 32) ? left : right);
  return t;
}

}  // namespace rendertest
