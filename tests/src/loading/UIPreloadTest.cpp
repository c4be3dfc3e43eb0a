// The start-up loading screens over the shipped templates: each loads with
// its picture and slider, and a run of progress reports moves one slider.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/canvas/RawImage.h"
#include "engine/canvas/Slider.h"
#include "engine/core/GameObject.h"
#include "engine/render/Painter.h"
#include "src/screens/loading/UILoadingModel.h"
#include "src/screens/loading/UIPreloadForms.h"
#include "src/screens/loading/UIPreloadViewModel.h"
#include "src/screens/loading/uipreload.h"
#include "src/ui/GameCommonFunc.h"
#include "tests/src/loading/LoadingFixture.h"
#include "tests/support/HeadlessFrame.h"

namespace loadingtest {
namespace {

using avg::UIPreloadViewModel;

class UIPreloadTest : public LoadingTest {
 protected:
  avg::uipreload* Screen(const std::string& key) const { return dynamic_cast<avg::uipreload*>(Form(key)); }
  static void ExpectSlider(const avg::uipreload& screen, float min, float max, float value) {
    engine::Slider* slider = screen.LoadingSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->MinValue(), min);
    EXPECT_FLOAT_EQ(slider->MaxValue(), max);
    EXPECT_FLOAT_EQ(slider->Value(), value);
    // The fill follows the value.
    ASSERT_NE(slider->FillRect(), nullptr);
    EXPECT_NEAR(slider->FillRect()->AnchorMax().x, max > min ? (value - min) / (max - min) : 0.0f, 1e-5);
  }
};

TEST_F(UIPreloadTest, EachScreenLoadsWithItsPictureAndItsSliderWithoutTheMask) {
  for (const avg::FormClass& type : avg::PreloadFormTypes()) {
    SCOPED_TRACE(type.Key());
    ui->ShowUIForms(type, UIPreloadViewModel{0, 5, 2});
    bool maskSeen = false;
    ASSERT_TRUE(RunUntil([&] {
      maskSeen = maskSeen || (ui->Mask() && ui->Mask()->ActiveSelf());
      return Loaded(type.Key()) && fsm->IsPause();
    }));
    EXPECT_FALSE(maskSeen) << "the loading screen covers the start-up itself";
    avg::uipreload* screen = Screen(type.Key());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->transform(), nullptr);
    EXPECT_TRUE(fsm->IsShown(type.Key()));
    EXPECT_EQ(screen->transform()->Parent(), fsm->Layer(static_cast<int>(avg::UIFormType::Normal)));
    ASSERT_NE(screen->LoadingSlider(), nullptr);
    EXPECT_EQ(screen->LoadingSlider()->Owner().Name(), "Slider");
    ExpectSlider(*screen, 0, 5, 2);
    engine::GameObject* bg = screen->transform()->Find("Bg");
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(bg->GetComponent<engine::RawImage>(), nullptr);
    EXPECT_NE(bg->GetComponent<engine::RawImage>()->GetTexture(), nullptr) << "its picture arrived";
    ui->ForceUnloadUI(type);
    EXPECT_EQ(Form(type.Key()), nullptr);
  }
  EXPECT_EQ(log->Count("[uipreload"), 0);
}

// As the start-up queue reports: 0 of n at its start (the screen is still
// loading then), and after each finished step, one report per frame.
TEST_F(UIPreloadTest, AQueueOfReportsMovesTheSliderOfOneScreenFromZeroToN) {
  engine::Random::SetDefaultSeed(99);
  const avg::FormClass type = avg::GameCommonFunc::CreateRandomPreloadUIType(avg::PreloadFormTypes());
  const int n = 30;  // more steps than the screen's load takes frames
  avg::uipreload* first = nullptr;
  std::vector<int> shownAt;  // the report on display after each frame, once loaded
  for (int cur = 0; cur <= n; ++cur) {
    ui->ShowUIForms(type, UIPreloadViewModel{0, n, static_cast<float>(cur)});
    if (avg::uipreload* screen = Screen(type.Key()); screen && screen->transform()) {
      // A loaded screen shows a report at once.
      ExpectSlider(*screen, 0, static_cast<float>(n), static_cast<float>(cur));
      EXPECT_EQ(screen, first) << "the same screen for every report";
      shownAt.push_back(cur);
    }
    rt->RunFrames(1);
    if (!first)
      if (avg::uipreload* screen = Screen(type.Key()); screen && screen->transform()) first = screen;
  }
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(shownAt.empty());
  EXPECT_EQ(shownAt.back(), n);
  ExpectSlider(*first, 0, static_cast<float>(n), static_cast<float>(n));
  // Only the drawn screen was ever made.
  EXPECT_EQ(fsm->RegisteredKeys(), std::vector<std::string>{type.Key()});

  // Once loaded, the whole run again shows 0 of n, 1 of n ... n of n.
  for (int cur = 0; cur <= n; ++cur) {
    SCOPED_TRACE(cur);
    ui->ShowUIForms(type, UIPreloadViewModel{0, n, static_cast<float>(cur)});
    EXPECT_EQ(Screen(type.Key()), first);
    ExpectSlider(*first, 0, static_cast<float>(n), static_cast<float>(cur));
  }
}

TEST_F(UIPreloadTest, PageDataOfAnotherTypeChangesNothing) {
  const avg::FormClass& type = avg::PreloadFormTypes()[3];
  Open(type, UIPreloadViewModel{0, 4, 3});
  avg::uipreload* screen = Screen(type.Key());
  ASSERT_NE(screen, nullptr);
  ExpectSlider(*screen, 0, 4, 3);
  struct Case {
    const char* what;
    std::any data;
  };
  const std::vector<Case> cases = {{"no data", std::any()},
                                   {"text", std::string("0 4 1")},
                                   {"a number", 1},
                                   {"the indicator's data", avg::UILoadingModel{true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui->ShowUIForms(type, c.data);
    ExpectSlider(*screen, 0, 4, 3);
    screen->RefreshView();
    ExpectSlider(*screen, 0, 4, 3);
  }
}

// Two screens drawn headless: their pictures differ, and the slider's fill
// covers the reported share of its track.
TEST_F(UIPreloadTest, ScreensDrawTheirOwnPictureAndTheProgressNearTheBottom) {
  testsupport::HeadlessFrame headless(*rt);
  engine::Display& display = headless.Display();
  engine::Painter& frame = display.Frame();
  auto luminance = [&](int x, int y) {
    engine::Color c = frame.ReadPixel(x, y);
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  };
  std::vector<engine::Color> centres;
  // Fenk (orange fill) and Garv (blue fill), half done.
  for (const avg::FormClass& type : {avg::PreloadFormTypes()[0], avg::PreloadFormTypes()[1]}) {
    SCOPED_TRACE(type.Key());
    Open(type, UIPreloadViewModel{0, 4, 2});
    rt->RunFrames(1);
    // The track spans x 128..1152 and y 656..672 of the 1280 x 720 frame.
    const float filled = luminance(400, 664);
    const float empty = luminance(900, 664);
    EXPECT_GT(filled, empty + 0.15f) << "the fill is drawn up to the middle only";
    centres.push_back(frame.ReadPixel(640, 200));
    if (centres.size() == 1) {
      engine::Color fill = frame.ReadPixel(400, 664);
      EXPECT_NEAR(fill.r, 0xFF / 255.f, 0.06);
      EXPECT_NEAR(fill.g, 0x7A / 255.f, 0.06);
      EXPECT_NEAR(fill.b, 0x2E / 255.f, 0.06);
      EXPECT_TRUE(display.SaveScreenshot((std::filesystem::current_path() / "loading_preload.png").string()));
    }
    ui->ForceUnloadUI(type);
  }
  ASSERT_EQ(centres.size(), 2u);
  const float diff = std::fabs(centres[0].r - centres[1].r) + std::fabs(centres[0].g - centres[1].g) +
                     std::fabs(centres[0].b - centres[1].b);
  EXPECT_GT(diff, 0.3f) << "each screen has a picture of its own";
}

}  // namespace
}  // namespace loadingtest
