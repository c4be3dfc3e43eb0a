// The screen colour modes: the material's seven values per mode, the record
// the colour command keeps, and what the frame shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/PostEffect.h"
#include "src/stage/StageActions.h"
#include "src/stage/effects/RenderBlend.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "tests/src/stage/StageFixture.h"

namespace {

using avg::RenderBlend;

// Sends the colour command as a story would and reads the result back from three places: the mode
// number, the values in the material and the saved record.
class ScreenColourTest : public stagetest::StageSceneTest {
 protected:
  std::array<float, 7> MaterialValues() const {
    std::array<float, 7> v{};
    RenderBlend* blend = RenderBlend::Instance();
    // Without a filter or a material the seven zeros are returned, so a test fails on its
    // comparison and not on a null pointer.
    if (!blend || !blend->Mat()) return v;
    // The default of -1 marks a key that the material does not have.
    for (std::size_t i = 0; i < 7; ++i) v[i] = blend->Mat()->GetFloat(RenderBlend::Keys()[i], -1);
    return v;
  }
  std::string ScreenRecord() const { return avg::StageRecord::Get(avg::ENUM_SAVE_COMMAND::ScreenRender); }
  // Returns whether the script ran through, so callers wrap it in ASSERT_TRUE before they look at
  // the result.
  bool Colour(const std::string& args) {
    return Play("Helper.ExecAction('SetDisplayColorAction', '" + args + "')\nHelper.Batch()");
  }
};

TEST_F(ScreenColourTest, TheSceneHasOneFilterOnTheFrontCameraAndItStartsNormal) {
  RenderBlend* blend = RenderBlend::Instance();
  ASSERT_NE(blend, nullptr);
  EXPECT_NE(blend->Owner().GetComponent<engine::Camera>(), nullptr);
  EXPECT_EQ(RenderBlend::GetMode(), 0);
  EXPECT_EQ(MaterialValues(), RenderBlend::NormalValues());
  EXPECT_FALSE(blend->OnCamera()) << "the normal picture runs no pass";
}

TEST_F(ScreenColourTest, GrayThenBrownThenNormalSwitchTheValuesAndTheRecord) {
  struct Step {
    const char* args;
    int mode;
    std::array<float, 7> values;
    const char* record;
    bool onCamera;
  };
  const Step steps[] = {
      {"mode:gray", 1, RenderBlend::GrayValues(), "mode:gray", true},
      {"mode:brown", 2, RenderBlend::BrownValues(), "mode:brown", true},
      {"mode:normal", 0, RenderBlend::NormalValues(), "", false},
  };
  // The steps build on each other: brown has to replace gray, and normal at the end has to clear a
  // mode that is really showing.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.args);
    ASSERT_TRUE(Colour(s.args));
    EXPECT_EQ(RenderBlend::GetMode(), s.mode);
    EXPECT_EQ(MaterialValues(), s.values);
    EXPECT_EQ(ScreenRecord(), s.record);
    EXPECT_EQ(RenderBlend::Instance()->OnCamera(), s.onCamera);
  }
}

TEST_F(ScreenColourTest, AnUnknownWordShowsNormalAndDropsTheEarlierRecord) {
  // A load must not show a mode the player did not see.
  for (const char* word : {"mode:sepia", "mode:Gray", "mode:"}) {
    SCOPED_TRACE(word);
    // Gray is set again in each round, so there is a mode and a record for the odd word to drop.
    // "mode:Gray" shows that the words are matched by case.
    ASSERT_TRUE(Colour("mode:gray"));
    ASSERT_EQ(ScreenRecord(), "mode:gray");
    ASSERT_TRUE(Colour(word));
    EXPECT_EQ(RenderBlend::GetMode(), 0);
    EXPECT_EQ(MaterialValues(), RenderBlend::NormalValues());
    EXPECT_EQ(ScreenRecord(), "");
  }
}

TEST_F(ScreenColourTest, ATextWithoutAModeChangesNothing) {
  ASSERT_TRUE(Colour("mode:brown"));
  // The key here is "colour" and not "mode", so the command finds no mode and leaves brown alone.
  // A "mode:" with a word it does not know counts as a request and resets to normal, as the test
  // above shows.
  ASSERT_TRUE(Colour("colour:gray"));
  EXPECT_EQ(RenderBlend::GetMode(), 2);
  EXPECT_EQ(ScreenRecord(), "mode:brown");
}

TEST_F(ScreenColourTest, AnyOtherModeNumberDrawsNormalButIsKept) {
  RenderBlend::SetMode(5);
  // The number is kept as it was given; only the values fall back to normal, and no pass runs on
  // the camera.
  EXPECT_EQ(RenderBlend::GetMode(), 5);
  EXPECT_EQ(MaterialValues(), RenderBlend::NormalValues());
  EXPECT_FALSE(RenderBlend::Instance()->OnCamera());
}

TEST_F(ScreenColourTest, ALoadedGrayRecordShowsGrayAgain) {
  ASSERT_TRUE(Colour("mode:gray"));
  const Texts list = ListOf("ScreenRender");
  ASSERT_EQ(list, Texts{"ScreenRender|mode:gray"});
  // What a load does: the stage reset, then the record's replay.
  module->ResetScene();
  EXPECT_EQ(RenderBlend::GetMode(), 0);
  // Starts the record afresh, so the command below is played as a load plays it, onto a reset
  // stage.
  record->InitData();
  ASSERT_TRUE(Colour("mode:gray"));
  EXPECT_EQ(RenderBlend::GetMode(), 1);
  EXPECT_TRUE(RenderBlend::Instance()->OnCamera());
}

// The three modes on a known picture: each pixel as the seven values say.
TEST_F(ScreenColourTest, PixelsOfTheThreeModesFollowTheirValues) {
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.Batch()"));
  rt->RunFrames(2);
  engine::Painter& frame = display->Frame();
  const int xs[] = {100, 640, 1100};
  const int y = 60;
  std::array<engine::Color, 3> normal{};
  // Read before a mode is set: these three pixels are the input from which the wanted colours are
  // worked out.
  for (int i = 0; i < 3; ++i) normal[i] = frame.ReadPixel(xs[i], y);
  ASSERT_GT(std::fabs(normal[1].b - normal[1].r), 0.05f) << "the sky has a colour to lose";
  for (int mode : {1, 2, 0}) {
    SCOPED_TRACE(mode);
    // Sets the mode directly, so neither the command nor the record takes part in this test.
    RenderBlend::SetMode(mode);
    rt->RunFrames(1);
    const auto& v = RenderBlend::ValuesOf(mode);
    for (int i = 0; i < 3; ++i) {
      const engine::Color c = normal[i];
      // The first three values weigh the channels into one brightness.
      const float lum = v[0] * c.r + v[1] * c.g + v[2] * c.b;
      const float mean = (v[0] + v[1] + v[2]) / 3;
      float lean[3], most = 0, brightest = 0;
      for (int k = 0; k < 3; ++k) {
        // The next three values are the tint, raised where a channel's weight lies below the mean.
        // With weights 0.25, 0.5 and 0.25 the mean is 1/3, and a weight of 0.25 gives a factor of
        // about 3.16, one of 0.5 about 0.2. A weight of zero would divide by zero.
        lean[k] = v[3 + k] * std::pow(mean / v[k], 4.0f);
        most = std::max(most, lean[k]);
      }
      for (int k = 0; k < 3; ++k) {
        // Moves each lean halfway towards the largest: with a largest of 2, a lean of 1 becomes
        // (0.5 + 0.25) * 2 = 1.5.
        lean[k] = (0.5f + 0.5f * lean[k] / most) * most;
        // 3 * mean is the sum of the weights, the brightness of a white pixel, so this is the
        // strongest channel that white would get.
        brightest = std::max(brightest, lean[k] * 3 * mean);
      }
      // Scales down only if white would pass 1: a brightest of 1.25 gives a scale of 0.8.
      const float scale = brightest > 1 ? 1 / brightest : 1.0f;
      float want[3];
      // The seventh value mixes the two pictures: at 0 the pixel stays as it was, at 1 it takes
      // the tinted brightness alone.
      const float have[3] = {c.r, c.g, c.b};
      for (int k = 0; k < 3; ++k)
        want[k] = std::clamp(have[k] + v[6] * (lum * lean[k] * scale - have[k]), 0.0f, 1.0f);
      const engine::Color got = frame.ReadPixel(xs[i], y);
      // The tolerance is two and a half steps of an 8-bit channel, for rounding on the way to the
      // frame and back.
      EXPECT_NEAR(got.r, want[0], 2.5f / 255);
      EXPECT_NEAR(got.g, want[1], 2.5f / 255);
      EXPECT_NEAR(got.b, want[2], 2.5f / 255);
      if (mode == 1) {
        EXPECT_NEAR(got.r, got.g, 1.5f / 255);
        EXPECT_NEAR(got.g, got.b, 1.5f / 255);
      }
      if (mode == 2) {
        // Brown: red clearly over green, green over blue (an orange hue,
        // not the yellow of red and green alike).
        EXPECT_GT(got.r, got.g + 0.04f);
        EXPECT_GT(got.g, got.b + 0.1f);
        EXPECT_LT(got.g - got.b, 0.8f * (got.r - got.b));
      }
    }
  }
}

TEST(ColourMatrix, TheIdentityTouchesNoPixelAndOthersClampEachChannel) {
  // Two pixels of four bytes each; the fourth byte, 77 and 5, is the alpha.
  std::uint8_t px[8] = {10, 200, 30, 77, 250, 250, 250, 5};
  const float id[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  EXPECT_TRUE(engine::IsIdentityColorMatrix(id));
  std::uint8_t copy[8];
  std::copy(px, px + 8, copy);
  engine::ApplyColorMatrix(px, 2, 1, id);
  EXPECT_TRUE(std::equal(px, px + 8, copy));
  const float twice[3][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 0}};
  EXPECT_FALSE(engine::IsIdentityColorMatrix(twice));
  engine::ApplyColorMatrix(px, 2, 1, twice);
  // Red doubles from 10 to 20, green would be 400 and stops at 255, blue has a row of zeros and
  // becomes 0. The alpha bytes pass through unchanged.
  const std::uint8_t want[8] = {20, 255, 0, 77, 255, 255, 0, 5};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(px[i], want[i]) << i;
}

}  // namespace
