// The design size comes from the configuration alone: with ScreenHeight 960
// the canvases, the forms and the display are all laid out for 1280 x 960,
// so the title and its "Tap to start" stay inside the canvas.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/platform/Paths.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/AppEngine.h"
#include "tests/src/title/TitleFixture.h"

namespace titletest {
namespace {

// The built-in configuration with one key's value replaced.
std::string ConfigWith(const std::string& key, const std::string& value) {
  std::ifstream in(std::string(AVG_RESOURCES_DIR) + "/AppConfigs.ini");
  std::stringstream out;
  std::string line;
  bool replaced = false;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0 && line.find('=') != std::string::npos) {
      line = key + " = " + value;
      replaced = true;
    }
    out << line << '\n';
  }
  EXPECT_TRUE(replaced) << key << " is in the built-in configuration";
  return out.str();
}

class TitleDesignSizeTest : public TitleTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PackedTitle().ok);
    MakeFolders("title-960");
    StartRuntime(PackedTitle().packed);
    // A resource folder of the test's own, read as the program reads its
    // configuration at start-up, before the main scene comes to life.
    const std::string resources = root + "/resources";
    fs::create_directories(resources);
    std::ofstream(resources + "/AppConfigs.ini") << ConfigWith("ScreenHeight", "960");
    engine::Paths::SetResourcesPath(resources);
    avg::AppEngine::PreloadConfigs(true);
    LoadMainScene();
    CaptureLog();
  }

  // The object's rect in the front canvas's own coordinates.
  static engine::Rect InCanvas(const engine::GameObject& o, const engine::GameObject& canvas) {
    const engine::Rect local = o.LocalRect();
    const engine::Vec3 a = canvas.InverseTransformPoint(o.TransformPoint({local.x, local.y, 0}));
    const engine::Vec3 b = canvas.InverseTransformPoint(o.TransformPoint({local.xMax(), local.yMax(), 0}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
  }
};

TEST_F(TitleDesignSizeTest, ATallerConfiguredScreenLaysTheTitleOutInsideItsCanvas) {
  EXPECT_EQ(engine::Screen::DesignSize(), (engine::Vec2{1280, 960}));
  EXPECT_EQ(avg::GameSystemDefine::SCREEN_HEIGHT(), 960);
  ASSERT_TRUE(ShowTitle());
  engine::GameObject* canvas = Title()->transform()->Root()->Find("AVGCanvas/FrontCanvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->RectSize(), (engine::Vec2{1280, 960})) << "the canvas is fitted to the configured size";
  const engine::Rect canvasRect = canvas->LocalRect();

  const engine::Rect form = InCanvas(*Title()->transform(), *canvas);
  EXPECT_NEAR(form.width, 1280, 0.5f);
  EXPECT_NEAR(form.height, 960, 0.5f);
  EXPECT_TRUE(Inside(form, canvasRect)) << "form at " << form.x << "," << form.y << " size " << form.width << "x"
                                        << form.height;
  engine::GameObject* tip = Find("BG/tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->ActiveInHierarchy());
  const engine::Rect tipRect = InCanvas(*tip, *canvas);
  EXPECT_TRUE(Inside(tipRect, canvasRect)) << "\"Tap to start\" at " << tipRect.x << "," << tipRect.y;
}

}  // namespace
}  // namespace titletest
