// The form facade: the mask fades around loads (also without a mask), the
// front camera, the older path's registry, forwarding by type object and
// key, and a frame with two sample forms drawn on their layers.
#include <filesystem>

#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "tests/src/ui/FormsFixture.h"
#include "tests/support/HeadlessFrame.h"

namespace formstest {
namespace {

// Drives the form facade through ui and checks the results on the form state machine fsm, on the
// scene objects and in drawn pixels. Opening a form takes frames, so the tests wait with Open or
// RunUntil before they read it, while hiding the mask and unloading are checked at once. The mask
// object and its image are shared by the loads of a test, and the drawing test unloads its forms
// between passes. The back key test adds injected key presses and a global freeze flag to the same
// path.
class UIComponentTest : public FormsTest {
 protected:
  // The lookup is made anew on each call and also has to find the mask while it is inactive, which
  // is its normal state between fades.
  engine::GameObject* MaskObject() const { return engine::GameObject::FindByPath("Game/AVGCanvas/FrontCanvas/Top/UIMask"); }
};

TEST_F(UIComponentTest, MaskIsFoundHiddenAndTheFrontCameraSized) {
  ASSERT_NE(ui->MaskImage(), nullptr);
  EXPECT_EQ(ui->Mask(), MaskObject());
  EXPECT_FALSE(MaskObject()->ActiveSelf());
  auto* camera = engine::GameObject::FindByPath("Game/AVGCanvas/FrontCamera")->GetComponent<engine::Camera>();
  // An orthographic size is half the visible height, so a height of 720 gives 360.
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 360) << "1280 x 720 is as wide as the design";
}

TEST_F(UIComponentTest, MaskFadesInBeforeItsActionAndVanishesAtOnce) {
  struct Case {
    const char* what;
    bool fadeOutAtOnce;
  };
  for (const Case& c : {Case{"fade in", false}, Case{"fade out right after", true}}) {
    SCOPED_TRACE(c.what);
    // The image is shared by both passes, so its alpha is put back to 0 before each fade-in.
    ui->MaskImage()->SetColor({0, 0, 0, 0});
    int ran = 0;
    ui->FadeInUIMask([&] { ++ran; });
    EXPECT_TRUE(MaskObject()->ActiveSelf());
    EXPECT_EQ(ran, 0);
    if (c.fadeOutAtOnce) {
      // Fading out hides the object immediately but must not cancel the action that waits for the
      // fade-in. The checks below still expect it to run, once and no earlier than in the plain
      // case.
      ui->FadeOutUIMask();
      EXPECT_FALSE(MaskObject()->ActiveSelf()) << "gone at once";
    }
    rt->RunFrames(10);
    EXPECT_EQ(ran, 0);
    // The alpha is checked midway only when the fade-in is left alone; after an early fade-out its
    // value on the way is not fixed.
    if (!c.fadeOutAtOnce) {
      EXPECT_GT(ui->MaskImage()->GetColor().a, 0.3f);
    }
    ASSERT_TRUE(RunUntil([&] { return ran > 0; }, 30));
    EXPECT_EQ(ran, 1) << "the action runs when the fade-in ends";
    if (!c.fadeOutAtOnce) {
      EXPECT_FLOAT_EQ(ui->MaskImage()->GetColor().a, 1.0f);
      ui->FadeOutUIMask();
      EXPECT_FALSE(MaskObject()->ActiveSelf());
    }
    rt->RunFrames(20);
    // The object is already inactive, yet its colour has to reach 0, or the next fade-in would
    // begin from a visible mask.
    EXPECT_FLOAT_EQ(ui->MaskImage()->GetColor().a, 0.0f) << "faded back out of sight";
  }
}

TEST_F(UIComponentTest, WithoutAMaskImageLoadsDoNotWaitForAFade) {
  // Immediate destruction makes the next line see the missing image without a frame in between.
  // The mask object itself stays and can still be hidden.
  engine::GameObject::DestroyImmediate(MaskObject()->GetComponent<engine::Image>());
  EXPECT_EQ(ui->MaskImage(), nullptr);
  int ran = 0;
  ui->FadeInUIMask([&] { ++ran; });
  // No frame has run since the call, so the action was executed directly inside FadeInUIMask.
  // Waiting for a fade that cannot happen would block each load.
  EXPECT_EQ(ran, 1);
  ui->FadeOutUIMask();
  EXPECT_FALSE(MaskObject()->ActiveSelf());

  Open<UISamplePage>();  // pictures and the mask
  ASSERT_NE(Form<UISamplePage>(), nullptr);
  EXPECT_NE(Form<UISamplePage>()->transform(), nullptr);
}

TEST_F(UIComponentTest, OperationsForwardByClassTypeObjectAndKey) {
  ui->ShowUIForms(avg::FormClass::Of<UISampleDialog>(), std::any(4));
  ASSERT_TRUE(RunUntil([&] { return fsm->IsPause(); }));
  UISampleDialog* dialog = Form<UISampleDialog>();
  ASSERT_NE(dialog->transform(), nullptr);
  // The argument must arrive with its exact type, since any_cast throws for anything other than an
  // int.
  EXPECT_EQ(std::any_cast<int>(dialog->data), 4);
  EXPECT_EQ(ui->GetCurUIFormNamesBySta(), "uisampledialog");
  EXPECT_EQ(ui->GetUIForm<UISampleDialog>(), nullptr) << "the older path does not know it";
  EXPECT_EQ(ui->GetUIForm("uisampledialog"), nullptr);
  // These two calls act on the older registry, which does not hold the dialog, so the form opened
  // through the state machine has to keep its transform.
  ui->ClearAllUIForms();
  ui->ReleaseUI("uisampledialog");
  EXPECT_NE(dialog->transform(), nullptr);

  dialog->CloseUIForm();  // through the facade, by its own key
  EXPECT_FALSE(fsm->IsShown("uisampledialog"));
  ui->ShowUIForms<UISampleDialog>();
  // No frame passes between showing and unloading here, so the unload has to work straight after
  // the request. The dialog pointer is not used from this point on.
  ui->ForceUnloadUI(avg::FormClass::Of<UISampleDialog>());
  EXPECT_EQ(fsm->GetUIForm("uisampledialog"), nullptr);
  ui->ShowUIForms<UISampleKeep>();
  ui->ResetUIFormNames();
  EXPECT_EQ(ui->GetCurUIFormNamesBySta(), "");
}

// The two sample forms of content/ drawn headless: the page on the Normal
// layer, the dialog on the PopUp layer in front, whichever opened first.
TEST_F(UIComponentTest, SampleFormsDrawOnTheirLayersInLayerOrder) {
  testsupport::HeadlessFrame headless(*rt);
  engine::Display& display = headless.Display();
  struct Case {
    const char* what;
    bool dialogFirst;
  };
  // Both opening orders must give the same picture, which ties the depth to the layer and not to
  // the time of opening.
  for (const Case& c : {Case{"page first", false}, Case{"dialog first", true}}) {
    SCOPED_TRACE(c.what);
    if (c.dialogFirst) Open<UISampleDialog>();
    Open<UISamplePage>();
    if (!c.dialogFirst) Open<UISampleDialog>();
    rt->RunFrames(1);
    engine::Painter& frame = display.Frame();
    auto near = [&](int x, int y, engine::Color want, const char* what) {
      engine::Color got = frame.ReadPixel(x, y);
      // A tolerance of 0.06 is about 15 steps of 255 per channel, and alpha is left out of the
      // comparison.
      EXPECT_NEAR(got.r, want.r, 0.06) << what;
      EXPECT_NEAR(got.g, want.g, 0.06) << what;
      EXPECT_NEAR(got.b, want.b, 0.06) << what;
    };
    // Pixel (x, y) from the top-left of the 1280 x 720 frame.
    near(640 - 200, 360, {0xB7 / 255.f, 0x1C / 255.f, 0x1C / 255.f}, "dialog panel over the page");
    near(640, 360 + 70, {0x2E / 255.f, 0x7D / 255.f, 0x32 / 255.f}, "dialog button");
    near(100, 710, {0x3E / 255.f, 0x7D / 255.f, 0x3A / 255.f}, "page background: the near hills");
    near(640, 20, {0.147f, 0.224f, 0.342f}, "page title bar over the sky");
    if (!c.dialogFirst) {
      const std::string path = (std::filesystem::current_path() / "forms_layers.png").string();
      EXPECT_TRUE(display.SaveScreenshot(path));
      EXPECT_TRUE(std::filesystem::exists(path));
    }
    // Without this the forms of the first pass would still be open, and the second pass would not
    // really open the dialog first.
    ui->ForceUnloadAllUIForms();
  }
}

}  // namespace
}  // namespace formstest

namespace formstest {
namespace {

TEST_F(UIComponentTest, BackKeyUnloadsTheTopFormOnceAndOnlyWhenItMay) {
  Open<UISamplePage>();
  Open<UISampleDialog>();
  ASSERT_EQ(fsm->GetCurUIFormNamesBySta(), "uisampledialog");

  engine::Input::SetEscapeIsBackKey(false);
  // The same key is pressed in each stage, and a single condition changes between them, so each
  // result can be put down to that condition.
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  rt->RunFrames(3);
  EXPECT_NE(Form<UISampleDialog>(), nullptr) << "Escape is not the back key here";

  engine::Input::SetEscapeIsBackKey(true);
  Globals()->IsFreezeUI = true;
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  rt->RunFrames(3);
  EXPECT_NE(Form<UISampleDialog>(), nullptr) << "frozen interface";
  Globals()->IsFreezeUI = false;

  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  rt->RunFrames(3);
  EXPECT_EQ(Form<UISampleDialog>(), nullptr) << "the top form is force-unloaded";
  // The page surviving also shows that the two ignored presses were not saved up to act once the
  // interface was free again.
  EXPECT_NE(Form<UISamplePage>(), nullptr) << "one press acts once";
  EXPECT_EQ(fsm->GetCurUIFormNamesBySta(), "uisamplepage");

  // Only the recorded name changes here. The key handling therefore has to go by that name when it
  // decides to leave the logo alone.
  fsm->SetUIFromNames("uilogo");
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  rt->RunFrames(3);
  EXPECT_EQ(fsm->GetCurUIFormNamesBySta(), "uilogo") << "the logo ignores the key";
}

}  // namespace
}  // namespace formstest
