/*
 * Runs the main scene up to the logo form and follows the form's pictures by their alpha, frame by
 * frame, until the process moves on to the preload. The templates packed by the fixture supply the
 * variants: the shipped pictures, a backdrop alone, and five pictures to tap through. Finishing
 * the last picture leaves the logo process and unloads the form, so a test has to check InLogo()
 * before it reads the form again. One test draws the form into a headless display and reads pixels
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/draw/RenderSystem.h"
#include "engine/render/Display.h"
#include "src/frame/GameSystemManager.h"
#include "src/screens/logo/GameLogoSystem.h"
#include "tests/src/logo/LogoFixture.h"

namespace logotest {
namespace {

using P = avg::ENUM_PROCESSTYPE;

class UILogoTest : public LogoRuntime {
 protected:
  // Gives -1 when the form, the child or its image is missing, so an unloaded form is not mistaken
  // for a transparent picture, whose alpha is 0.
  float Alpha(const std::string& name) const {
    engine::GameObject* o = Child(name);
    engine::Image* image = o ? o->GetComponent<engine::Image>() : nullptr;
    return image ? image->GetColor().a : -1;
  }
  // Has no such fallback: call it only while the form is loaded and the child has an image.
  engine::Color ColorOf(const std::string& name) const {
    return Child(name)->GetComponent<engine::Image>()->GetColor();
  }
  // The press is handled within the call, so tests check its effect without stepping a frame.
  void Tap() const { Child("mask")->GetComponent<engine::Button>()->Press(); }
  // Steps until the form is shown (the process flow's first frame opens it).
  void OpenForm() { ASSERT_TRUE(RunUntil([&] { return Shown() || !InLogo(); }, 600)); }
};

// The shipped template: logo1 is the backdrop, logo2 and logo3 fade in turn.
TEST_F(UILogoTest, SampleFadesEachPictureInAndOutThenMovesOnToThePreloadOnce) {
  LoadMain(LogoTemplate::Sample);
  OpenForm();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Form()->SequenceLength(), 2u) << "logo1 is not part of the sequence";
  EXPECT_EQ(Alpha("mask"), 0) << "the mask's image is invisible";
  EXPECT_EQ(Alpha("logo1"), 1);

  struct Fade {
    int inFrames = 0, outFrames = 0;
  };
  std::vector<Fade> fades(2);
  const std::vector<std::string> names = {"logo2", "logo3"};
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_TRUE(InLogo());
    EXPECT_EQ(Form()->Index(), static_cast<int>(i));
    float last = Alpha(names[i]);
    EXPECT_LT(last, 0.05f) << "starts from its own transparent colour";
    // Counts the steps to full alpha. The limit of 100 is about twice the expected 45, so a stuck
    // fade ends the loop and fails the count below.
    while (InLogo() && Alpha(names[i]) < 1 && fades[i].inFrames < 100) {
      rt->RunFrames(1);
      ++fades[i].inFrames;
      EXPECT_GE(Alpha(names[i]), last) << "fades in without going back";
      last = Alpha(names[i]);
      if (i + 1 < names.size()) {
        EXPECT_EQ(Alpha(names[i + 1]), 0) << "the next waits";
      }
    }
    while (InLogo() && Alpha(names[i]) > 0 && fades[i].outFrames < 100) {
      rt->RunFrames(1);
      ++fades[i].outFrames;
      // The last picture's final step can leave the logo and unload the form, after which Alpha()
      // gives -1 and there is nothing left to compare.
      if (!InLogo()) break;
      EXPECT_LE(Alpha(names[i]), last) << "fades out without going back";
      last = Alpha(names[i]);
    }
    // 1.5 s each way at 30 frames a second.
    EXPECT_NEAR(fades[i].inFrames, 45, 2);
    // 1.5 s at 30 frames a second is 45 steps; 43 to 47 are accepted.
    EXPECT_NEAR(fades[i].outFrames, 45, 2);
  }
  ASSERT_TRUE(RunUntil([&] { return !InLogo(); }, 5));
  EXPECT_EQ(Current(), T(P::PreLoad));
  EXPECT_EQ(PreloadEntries(), 1);
  EXPECT_EQ(Form(), nullptr) << "leaving the logo unloads the form";
  // A further second in which a repeated completion would enter the preload again.
  rt->RunFrames(30);
  EXPECT_EQ(PreloadEntries(), 1);
}

TEST_F(UILogoTest, OnlyLogo1ClosesAtTheFirstDisplayAndMovesOnAtOnce) {
  LoadMain(LogoTemplate::OnlyLogo1);
  // The form loads in a few frames, and its first display ends the logo
  // within the same frame: well before a single fade (45 frames) could end.
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return !InLogo(); }, 600, &frames));
  EXPECT_LT(frames, 30);
  EXPECT_EQ(Current(), T(P::PreLoad));
  EXPECT_EQ(PreloadEntries(), 1);
  // A form that failed to load would also be absent at the end, so this tells the two outcomes
  // apart.
  EXPECT_EQ(log->Count("Load UI template failed"), 0) << "the form itself loaded";
  EXPECT_EQ(Form(), nullptr) << "closed and unloaded";
}

TEST_F(UILogoTest, FiveTapsDuringFiveFadeInsSkipEveryPicture) {
  LoadMain(LogoTemplate::FivePictures);
  OpenForm();
  // The template holds logo1 to logo6; logo1 is the backdrop, which leaves five.
  ASSERT_EQ(Form()->SequenceLength(), 5u);
  const std::vector<std::string> names = {"logo2", "logo3", "logo4", "logo5", "logo6"};
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    // Three of the 45 fade-in frames, so even logo3, which starts at a quarter alpha, is still
    // short of full.
    rt->RunFrames(3);  // a little way into the fade-in
    ASSERT_TRUE(InLogo());
    ASSERT_EQ(Form()->Index(), static_cast<int>(i));
    EXPECT_GT(Alpha(names[i]), 0);
    EXPECT_LT(Alpha(names[i]), 1);
    const bool last = i + 1 == names.size();
    Tap();
    // The last tap unloads the form within the call, so Form() is null and the two checks below
    // cannot run.
    if (last) break;
    EXPECT_EQ(Alpha(names[i]), 0) << "hidden at once";
    EXPECT_EQ(Form()->Index(), static_cast<int>(i + 1)) << "the next starts";
  }
  EXPECT_EQ(Current(), T(P::PreLoad)) << "the last tap ends the logos at once";
  EXPECT_EQ(PreloadEntries(), 1);
  EXPECT_EQ(Form(), nullptr);
}

TEST_F(UILogoTest, TapMidFadeOutCompletesItAndTheNextStartsFromItsOwnColour) {
  LoadMain(LogoTemplate::FivePictures);
  OpenForm();
  ASSERT_TRUE(RunUntil([&] { return Alpha("logo2") >= 1; }));
  // 20 of the 45 fade-out frames, which leaves the picture partly visible.
  rt->RunFrames(20);  // into the fade-out
  ASSERT_EQ(Form()->Index(), 0);
  ASSERT_GT(Alpha("logo2"), 0);
  ASSERT_LT(Alpha("logo2"), 1);
  Tap();
  EXPECT_EQ(Alpha("logo2"), 0) << "the fade-out is complete";
  EXPECT_EQ(Form()->Index(), 1);
  const engine::Color start = ColorOf("logo3");
  // The template writes this colour as #33669940: 0x33 / 255 is 0.2, but 0x40 / 255 is about
  // 0.251, hence the tolerance.
  EXPECT_NEAR(start.r, kThirdStart.r, 0.01);
  EXPECT_NEAR(start.g, kThirdStart.g, 0.01);
  EXPECT_NEAR(start.b, kThirdStart.b, 0.01);
  EXPECT_NEAR(start.a, kThirdStart.a, 0.01) << "untouched until its fade steps";
  rt->RunFrames(1);
  const engine::Color next = ColorOf("logo3");
  EXPECT_GT(next.a, start.a) << "fades in from its own alpha";
  // One step of 45 adds little to 0.25; a fade that jumped ahead would go past one half.
  EXPECT_LT(next.a, 0.5f);
  EXPECT_NEAR(next.r, kThirdStart.r, 0.01) << "keeping its own colour";
  EXPECT_NEAR(next.b, kThirdStart.b, 0.01);
  ASSERT_TRUE(RunUntil([&] { return Alpha("logo3") >= 1; }));
  EXPECT_NEAR(ColorOf("logo3").g, kThirdStart.g, 0.01);
  EXPECT_TRUE(InLogo());
}

TEST_F(UILogoTest, TheLogoSystemMovesOnToThePreloadAndOpensTheForm) {
  LoadMain(LogoTemplate::Sample);
  avg::GameLogoSystem* logo = avg::GameEntry::GameSystem()->GameLogoSystem();
  ASSERT_NE(logo, nullptr);
  // Away from the logo (into the story, which needs no form here), the form
  // is opened by hand.
  process->ChangeProcess(T(P::DramaWorld));
  logo->ShowLogoUI();
  // The form takes some frames to load after the request, so it is waited for.
  ASSERT_TRUE(RunUntil([&] { return Shown(); }, 30));
  EXPECT_TRUE(Shown());
  // Ends the logo without waiting for any fade; the process has changed by the time the call
  // returns.
  logo->LogoSysComplete();
  EXPECT_EQ(Current(), T(P::PreLoad));
}

// The shipped pictures drawn headless: the backdrop, and the wordmark in its
// colours once it has faded in.
TEST_F(UILogoTest, SamplePicturesAreVisibleOnScreen) {
  LoadMain(LogoTemplate::Sample);
  engine::DisplayOptions options;
  options.headless = true;
  engine::Display display(options);
  // Built on the display's frame, so the display is declared first and is destroyed after it.
  engine::RenderSystem render(display.Frame());
  render.Install(*rt);
  OpenForm();
  ASSERT_TRUE(RunUntil([&] { return Alpha("logo2") >= 1; }));
  rt->RunFrames(1);
  engine::Painter& frame = display.Frame();
  // The centred 512 x 256 picture covers x 384 to 896 and y 232 to 488, so this point shows the
  // backdrop alone.
  const engine::Color backdrop = frame.ReadPixel(1200, 680);
  EXPECT_NEAR(backdrop.r, 0x14 / 255.f, 0.03);
  EXPECT_NEAR(backdrop.b, 0x2A / 255.f, 0.03);
  // The A's left stroke, 512 x 256 centred: picture (70, 130) is frame (454, 362).
  const engine::Color ink = frame.ReadPixel(640 - 256 + 73, 360 - 128 + 130);
  // The pixel read is frame (457, 362), three to the right of the point worked out above.
  EXPECT_GT(ink.r, 0.8f) << "the wordmark's light ink";
  EXPECT_TRUE(display.SaveScreenshot((std::filesystem::current_path() / "logo_form.png").string()));
}

}  // namespace
}  // namespace logotest
