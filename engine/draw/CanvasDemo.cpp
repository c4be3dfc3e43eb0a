/*
 * Builds a small demo canvas from a JSON template embedded as a string. BuildCanvasDemo loads the
 * template with a texture callback, instantiates it and then attaches a click listener to the
 * button. The callback paints the two pictures the template refers to pixel by pixel, so the demo
 * needs no image files.
 */
#include "engine/draw/CanvasDemo.h"

#include <cmath>
#include <memory>

#include "engine/canvas/Button.h"
#include "engine/canvas/Template.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The bundle name "demo", the asset names "picture" and "button" and the object name "Button" are
// matched as strings in BuildCanvasDemo. Renaming one here without the other loses the picture or
// the click listener.
constexpr std::string_view kTemplate = R"json({
  "name": "demo_canvas",
  "root": {
    "name": "DemoCanvas",
    "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}}],
    "children": [
      {"name": "Background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "Image", "fields": {"color": "#1C2A44", "raycastTarget": false}}]},
      {"name": "Picture", "rect": {"sizeDelta": [560, 360], "anchoredPosition": [-300, 40]},
       "components": [{"type": "Image", "fields": {"sprite": {"bundle": "demo", "asset": "picture"}}}]},
      {"name": "Panel", "rect": {"sizeDelta": [640, 300], "anchoredPosition": [230, 10]},
       "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}],
       "children": [
         {"name": "Text", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]},
          "components": [
            {"type": "Text", "fields": {"text": "こんにちは、世界！\n你好，世界！\n<color=#FFD25A>色付き</color>の文字と<color=#7FD7FF>彩色</color>文字",
                                        "fontSize": 44, "alignment": "MiddleCenter", "color": "#FFFFFF"}},
            {"type": "Outline", "fields": {"effectColor": [0.1, 0.1, 0.3, 1], "effectDistance": [2, -2]}}]}
       ]},
      {"name": "Button", "rect": {"sizeDelta": [320, 90], "anchoredPosition": [0, -250]},
       "components": [
         {"type": "Image", "fields": {"sprite": {"bundle": "demo", "asset": "button"}}},
         {"type": "Button"}],
       "children": [
         {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          "components": [{"type": "Text", "fields": {"text": "スタート / 开始", "fontSize": 34,
                                                     "alignment": "MiddleCenter", "color": "#202020",
                                                     "raycastTarget": false}}]}
       ]},
      {"name": "EventSystem",
       "components": [{"type": "EventSystem"}, {"type": "StandaloneInputModule"}]}
    ]
  }
})json";

// Clamping first keeps the rounded value within 0 to 255, so the cast cannot wrap; 0.5 becomes
// 127.5 and rounds to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); }

// A sky gradient with a sun and two hills.
std::shared_ptr<Texture> MakePicture() {
  const int w = 560, h = 360;
  auto t = std::make_shared<Texture>(w, h, "picture");
  auto& px = t->MutablePixels();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float fy = static_cast<float>(y) / h;
      // Row 0 is the top: the sky starts there at (0.35, 0.55, 0.95) and nears (0.85, 0.85, 0.75)
      // at the last row.
      Color c{0.35f + 0.5f * fy, 0.55f + 0.3f * fy, 0.95f - 0.2f * fy, 1};
      float sx = x - 400.0f, sy = y - 90.0f;
      // Comparing squared lengths gives a disc of radius 55 around (400, 90) without a square
      // root.
      if (sx * sx + sy * sy < 55 * 55) c = {1, 0.85f, 0.3f, 1};
      float hill1 = 250 + 40 * std::sin(x / 70.0f);
      float hill2 = 290 + 25 * std::sin(x / 45.0f + 1.5f);
      // The order of the tests is the depth order: the second hill overwrites the first, and both
      // overwrite the sky.
      if (y > hill1) c = {0.25f, 0.6f, 0.3f, 1};
      if (y > hill2) c = {0.15f, 0.45f, 0.22f, 1};
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = 255;
    }
  }
  return t;
}

// A light rounded button face with a darker rim.
std::shared_ptr<Texture> MakeButton() {
  const int w = 320, h = 90, radius = 24;
  auto t = std::make_shared<Texture>(w, h, "button");
  auto& px = t->MutablePixels();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // (cx, cy) is the nearest point of the rectangle inset by the radius, so d measures from a
      // corner's centre in the corners and straight to the inset edge elsewhere. Pixel (0, 0)
      // gives (24, 24) and d of about 33.9, outside the shape; pixel (160, 0) gives d = 24, still
      // on the rim.
      float cx = std::clamp<float>(static_cast<float>(x), radius, static_cast<float>(w - radius));
      float cy = std::clamp<float>(static_cast<float>(y), radius, static_cast<float>(h - radius));
      float d = std::hypot(x - cx, y - cy);
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      float shade = 0.95f - 0.25f * static_cast<float>(y) / h;
      bool rim = d > radius - 4;
      p[0] = Byte(rim ? 0.55f : shade);
      p[1] = Byte(rim ? 0.45f : shade * 0.97f);
      p[2] = Byte(rim ? 0.25f : shade * 0.85f);
      // Pixels beyond the radius become fully transparent but keep the rim colour.
      p[3] = d > radius ? 0 : 255;
    }
  }
  return t;
}

}  // namespace

std::string_view DemoCanvasTemplate() { return kTemplate; }

GameObject* BuildCanvasDemo() {
  TemplateAssets assets;
  // A null result stands for any reference other than the two made here. Each matching request
  // paints a new texture.
  assets.texture = [](const AssetRef& ref) -> std::shared_ptr<Texture> {
    if (ref.bundle != "demo") return nullptr;
    if (ref.asset == "picture") return MakePicture();
    if (ref.asset == "button") return MakeButton();
    return nullptr;
  };
  std::unique_ptr<Template> tpl = Template::Load(kTemplate, assets, "demo_canvas");
  if (!tpl) return nullptr;
  GameObject* root = tpl->Instantiate();
  if (!root) return nullptr;
  // The button is optional at this point: if the object or its component is absent, the canvas is
  // still returned, only without the listener.
  if (GameObject* b = root->Find("Button"))
    if (auto* button = b->GetComponent<Button>()) button->OnClick().AddListener([] { Log::Info("Demo button clicked"); });
  return root;
}

}  // namespace engine
