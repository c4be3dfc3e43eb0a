// The input script on a small canvas built by code: where its points land on
// the screen, which objects a click step takes, and when each step's input
// arrives on the frame clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"

namespace {

using engine::GameObject;
using engine::Vec2;

class InputScriptPlace : public testing::Test {
 protected:
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  GameObject* canvasObject = nullptr;
  GameObject* list = nullptr;
  GameObject* start = nullptr;
  int clicks = 0;
  // Frames in which the left button went down / up, and where it was.
  std::vector<std::uint64_t> downs, ups, keyDowns, keyUps;
  std::vector<Vec2> downAt;
  std::vector<std::uint64_t> shots;

  InputScriptPlace() {
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetDesignSize({1280, 720});
    engine::Input::Install(*rt);
    canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<engine::EventSystem>();
    es->AddComponent<engine::StandaloneInputModule>();
    list = Rect("BtnList", canvasObject, {0, 0}, {400, 300});
    start = Rect("BtnStart", list, {100, -50}, {160, 60});
    start->AddComponent<engine::Image>();
    start->AddComponent<engine::Button>()->OnClick().AddListener([this] { ++clicks; });
    rt->AddFrameHook(engine::FramePhase::BeforeUpdate, [this] {
      const std::uint64_t f = rt->FrameCount();
      if (engine::Input::GetMouseButtonDown(0)) {
        downs.push_back(f);
        downAt.push_back(engine::Input::MousePosition());
      }
      if (engine::Input::GetMouseButtonUp(0)) ups.push_back(f);
      if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) keyDowns.push_back(f);
      if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) keyUps.push_back(f);
    });
  }
  ~InputScriptPlace() override {
    rt.reset();
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetDesignSize({1280, 720});
    engine::Canvas::SetScreenRayProvider(nullptr);
  }

  static GameObject* Rect(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetSizeDelta(size);
    o->SetAnchoredPosition(pos);
    return o;
  }

  std::unique_ptr<app::InputScriptRunner> Runner(const char* text) {
    app::InputScript script;
    std::string error;
    EXPECT_TRUE(app::ParseInputScript(text, "test.txt", script, error)) << error;
    auto runner = std::make_unique<app::InputScriptRunner>(std::move(script), [this](const std::string&) {
      shots.push_back(rt->FrameCount());
      return true;
    });
    runner->Install(*rt);
    return runner;
  }
};

void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(InputScriptPlace, DesignPointsFitTheScreenLikeTheOverlay) {
  ExpectNear(app::DesignToScreen({0, 0}), {0, 720});
  ExpectNear(app::DesignToScreen({1280, 720}), {1280, 0});
  ExpectNear(app::DesignToScreen({640, 360}), {640, 360});
  engine::Screen::SetSize(2560, 1440);  // twice the design size
  ExpectNear(app::DesignToScreen({0, 0}), {0, 1440});
  ExpectNear(app::DesignToScreen({640, 360}), {1280, 720});
  engine::Screen::SetSize(1280, 1000);  // bars above and below
  ExpectNear(app::DesignToScreen({0, 0}), {0, 860});
  ExpectNear(app::DesignToScreen({1280, 720}), {1280, 140});
}

TEST_F(InputScriptPlace, ScreenPointsReadBackAsTheDesignPointsAScriptWrites) {
  struct Case {
    int width, height;
    Vec2 design;
  };
  const Case cases[] = {
      {1280, 720, {0, 0}},        {1280, 720, {1280, 720}},  {1280, 720, {100.5f, 650}},
      {2560, 1440, {0, 0}},       {2560, 1440, {740, 410}},  // twice the design size
      {1280, 1000, {0, 0}},       {1280, 1000, {1280, 720}},  // bars above and below
      {2000, 720, {12, 700}},                                // bars left and right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " (" << c.design.x << ", " << c.design.y << ")");
    engine::Screen::SetSize(c.width, c.height);
    ExpectNear(app::ScreenToDesign(app::DesignToScreen(c.design)), c.design);
  }
  engine::Screen::SetSize(1280, 720);
  ExpectNear(app::ScreenToDesign({0, 0}), {0, 720});  // the screen's origin is the bottom-left
}

TEST_F(InputScriptPlace, PathsMatchWholeNamesFromTheEnd) {
  EXPECT_TRUE(app::PathEndsWith(*start, "BtnStart"));
  EXPECT_TRUE(app::PathEndsWith(*start, "BtnList/BtnStart"));
  EXPECT_TRUE(app::PathEndsWith(*start, "Canvas/BtnList/BtnStart"));
  EXPECT_FALSE(app::PathEndsWith(*start, "List/BtnStart"));
  EXPECT_FALSE(app::PathEndsWith(*start, "Start"));
  EXPECT_FALSE(app::PathEndsWith(*start, "BtnList"));
  EXPECT_FALSE(app::PathEndsWith(*start, "Root/Canvas/BtnList/BtnStart"));
}

TEST_F(InputScriptPlace, RectCentresOfOverlayCanvases) {
  Vec2 at;
  ASSERT_TRUE(app::RectCentreOnScreen(*start, at));
  ExpectNear(at, {640 + 100, 360 - 50});
  start->SetPivot({0, 0});  // the centre of the rect, not its pivot
  ASSERT_TRUE(app::RectCentreOnScreen(*start, at));
  ExpectNear(at, {640 + 100 + 80, 360 - 50 + 30});
  GameObject* loose = GameObject::Create("Loose");  // under no canvas
  loose->MakeRect();
  EXPECT_FALSE(app::RectCentreOnScreen(*loose, at));
}

TEST_F(InputScriptPlace, RectCentresOfCameraCanvasesAgreeWithTheRaycast) {
  engine::Painter frame(1280, 720);
  engine::RenderSystem render(frame);
  render.Install(*rt);
  GameObject* camObject = GameObject::Create("Camera");
  camObject->SetLocalPosition({0, 0, -10});
  auto* camera = camObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(360);

  // A camera canvas whose root was moved and scaled after its fit.
  GameObject* root = GameObject::Create("CameraCanvas");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  root->SetLocalScale({0.5f, 0.5f, 0});
  root->SetAnchoredPosition({30, 20});
  GameObject* button = Rect("Button", root, {-200, 100}, {100, 50});
  button->AddComponent<engine::Image>();
  Vec2 at;
  ASSERT_TRUE(app::RectCentreOnScreen(*button, at));
  ExpectNear(at, {640 - 200, 360 + 100});
  EXPECT_EQ(app::FindClickable("CameraCanvas/Button", at), button);

  // A world-space canvas seen through the camera.
  GameObject* world = GameObject::Create("WorldCanvas");
  world->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
  world->SetSizeDelta({200, 200});
  world->SetAnchoredPosition({-400, -200});
  GameObject* sign = Rect("Sign", world, {10, 20}, {40, 40});
  sign->AddComponent<engine::Image>();
  ASSERT_TRUE(app::RectCentreOnScreen(*sign, at));
  ExpectNear(at, camera->WorldToScreenPoint({-390, -180, 0}));
  EXPECT_EQ(app::FindClickable("Sign", at), sign);
}

TEST_F(InputScriptPlace, ClickableNeedsAnActiveInteractableUncoveredTarget) {
  Vec2 at;
  EXPECT_EQ(app::FindClickable("BtnList/BtnStart", at), start);
  ExpectNear(at, {740, 310});
  EXPECT_EQ(app::FindClickable("Canvas/BtnList/BtnStart", at), start);
  EXPECT_EQ(app::FindClickable("Other/BtnStart", at), nullptr);

  list->SetActive(false);
  EXPECT_EQ(app::FindClickable("BtnStart", at), nullptr);
  list->SetActive(true);

  start->GetComponent<engine::Button>()->SetInteractable(false);
  EXPECT_EQ(app::FindClickable("BtnStart", at), nullptr);
  start->GetComponent<engine::Button>()->SetInteractable(true);

  // A child in front still takes the click to the button.
  GameObject* label = Rect("Label", start, {0, 0}, {50, 20});
  label->AddComponent<engine::Image>();
  EXPECT_EQ(app::FindClickable("BtnStart", at), start);

  // Something else in front does not.
  GameObject* cover = Rect("Cover", canvasObject, {0, 0}, {1280, 720});
  cover->AddComponent<engine::Image>();
  EXPECT_EQ(app::FindClickable("BtnStart", at), nullptr);
  EXPECT_EQ(app::FindClickable("Cover", at), cover);  // a plain raycast target takes clicks
  cover->GetComponent<engine::Image>()->SetRaycastTarget(false);
  EXPECT_EQ(app::FindClickable("BtnStart", at), start);
  EXPECT_EQ(app::FindClickable("Cover", at), nullptr);
}

TEST_F(InputScriptPlace, ClickWaitsForItsTargetThenTapsItOnce) {
  list->SetActive(false);
  auto runner = Runner("click BtnList/BtnStart 30\n");
  rt->RunFrames(10);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(runner->Ended());
  list->SetActive(true);
  // Seen at the end of frame 11 and again at the end of 12 (by then every
  // component it was shown with has started), tapped in frame 13.
  rt->RunFrames(2);
  EXPECT_EQ(clicks, 0);
  rt->RunFrames(1);
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(downAt.size(), 1u);
  ExpectNear(downAt[0], {740, 310});
  EXPECT_TRUE(runner->Ended());
  EXPECT_FALSE(runner->Failed());
  rt->RunFrames(5);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(runner->Finish());
}

TEST_F(InputScriptPlace, ClickLogsItsPointAsATapStepWouldNameIt) {
  // On a screen twice the design size the tap lands at screen (1480, 620);
  // the log gives the design point from the top-left, and that point in a
  // tap step presses the same button.
  engine::Screen::SetSize(2560, 1440);
  auto runner = Runner("click BtnList/BtnStart 30\n");
  rt->RunFrames(5);
  ASSERT_EQ(clicks, 1);
  ASSERT_EQ(downAt.size(), 1u);
  ExpectNear(downAt[0], {1480, 620});
  const std::string line = engine::Log::LastLine(engine::LogLevel::Debug);
  EXPECT_NE(line.find("taps Canvas/BtnList/BtnStart at (740.0, 410.0)"), std::string::npos) << line;
  EXPECT_TRUE(runner->Finish());

  auto tap = Runner("tap 740 410\n");
  rt->RunFrames(3);
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(downAt.size(), 2u);
  ExpectNear(downAt[1], downAt[0]);
  EXPECT_TRUE(tap->Finish());
}

TEST_F(InputScriptPlace, ClickWaitsUntilHandlersAddedWithTheTargetHaveStarted) {
  // Like a form that is shown and binds its buttons in the same frame: the
  // listener comes from a component's Start, which runs in the next frame
  // after that frame's input.
  struct BindOnStart : engine::Component {
    std::function<void()> bind;
    void Start() override { bind(); }
  };
  list->SetActive(false);
  auto runner = Runner("click BtnList/BtnStart 30\n");
  int late = 0;
  rt->AddFrameHook(engine::FramePhase::AfterUpdate, [&] {
    if (rt->FrameCount() != 4) return;
    list->SetActive(true);
    start->AddComponent<BindOnStart>()->bind = [&] {
      start->GetComponent<engine::Button>()->OnClick().AddListener([&] { ++late; });
    };
  });
  rt->RunFrames(8);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(late, 1);
  EXPECT_TRUE(runner->Finish());
}

TEST_F(InputScriptPlace, ClickThatNeverCanFailsAndNamesTheStep) {
  GameObject* cover = Rect("Cover", canvasObject, {0, 0}, {1280, 720});
  cover->AddComponent<engine::Image>();
  auto runner = Runner("wait 1\nclick BtnStart 5\nscreenshot never.png\n");
  rt->RunFrames(5);
  EXPECT_FALSE(runner->Failed());
  rt->RunFrames(5);
  EXPECT_TRUE(runner->Failed());
  EXPECT_TRUE(runner->Ended());
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(shots.empty());  // the steps after it do not run
  const std::string line = engine::Log::LastLine(engine::LogLevel::Error);
  EXPECT_NE(line.find("test.txt:2"), std::string::npos) << line;
  EXPECT_NE(line.find("click BtnStart"), std::string::npos) << line;
  EXPECT_FALSE(runner->Finish());
}

TEST_F(InputScriptPlace, StepsFollowTheFrameClock) {
  // First turn at the end of frame 1. wait 3 ends at frame 4; the tap arrives
  // in frame 5; the key goes down in 6 and up in 7; the hold presses in 8 and
  // releases 30 frames (one second) later; the screenshot is of frame 38.
  auto runner = Runner(
      "wait 3\n"
      "screenshot a.png\n"
      "tap 0 0\n"
      "key Escape\n"
      "hold 640 360 1\n"
      "screenshot b.png\n");
  rt->RunFrames(45);
  EXPECT_TRUE(runner->Ended());
  EXPECT_EQ(shots, (std::vector<std::uint64_t>{4, 38}));
  EXPECT_EQ(downs, (std::vector<std::uint64_t>{5, 8}));
  EXPECT_EQ(ups, (std::vector<std::uint64_t>{5, 38}));
  EXPECT_EQ(keyDowns, (std::vector<std::uint64_t>{6}));
  EXPECT_EQ(keyUps, (std::vector<std::uint64_t>{7}));
  ASSERT_EQ(downAt.size(), 2u);
  ExpectNear(downAt[0], {0, 720});
  ExpectNear(downAt[1], {640, 360});
  EXPECT_TRUE(runner->Finish());
}

TEST_F(InputScriptPlace, ARunThatEndsMidScriptIsNotASuccess) {
  auto runner = Runner("wait 100\n");
  rt->RunFrames(10);
  EXPECT_FALSE(runner->Ended());
  EXPECT_FALSE(runner->Finish());
  const std::string line = engine::Log::LastLine(engine::LogLevel::Error);
  EXPECT_NE(line.find("test.txt:1 (wait 100)"), std::string::npos) << line;
}

TEST_F(InputScriptPlace, AFailedScreenshotFailsTheScript) {
  app::InputScript script;
  std::string error;
  ASSERT_TRUE(app::ParseInputScript("screenshot /no/such/dir/x.png\n", "s.txt", script, error));
  app::InputScriptRunner runner(std::move(script), [](const std::string&) { return false; });
  runner.Install(*rt);
  rt->RunFrames(2);
  EXPECT_TRUE(runner.Failed());
  EXPECT_FALSE(runner.Finish());
}

}  // namespace
