// The older tween form's pivot keys (window edges, pixel pivots, the move
// back from the edges at the end) and its body fade, hiding and showing the
// older windows, and the scrolling interface texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "src/stage/objects/UVMove.h"
#include "src/stage/tweens/TweenAction.h"
#include "tests/src/older/OlderFixture.h"

namespace oldertest {
namespace {

using avg::Setting;

// A 200 x 100 picture "X" at (100, 50) from the centre of its parent.
engine::GameObject* Picture(const char* name = "X") {
  engine::RawImage* img = avg::ObjectManager::CreateImage(nullptr, std::string("name:") + name);
  engine::GameObject* obj = &img->Owner();
  obj->SetAnchorMin({0.5f, 0.5f});
  obj->SetAnchorMax({0.5f, 0.5f});
  obj->SetPivot({0.5f, 0.5f});
  obj->SetSizeDelta({200, 100});
  obj->SetAnchoredPosition({100, 50});
  return obj;
}

// The rect's lower-left corner in its parent: what must not move when only
// the pivot changes.
engine::Vec2 Corner(const engine::GameObject* o) {
  const engine::Vec3 p = o->LocalPosition();
  const engine::Vec3 s = o->LocalScale();
  return {p.x - o->Pivot().x * o->RectSize().x * s.x, p.y - o->Pivot().y * o->RectSize().y * s.y};
}

TEST_F(OlderTest, PivotKeysMoveThePivotToTheWindowEdgesOrAPixelAndTheObjectWhereTheTableSays) {
  // The screen is 1280 x 720: its edges are 640 and 360 from the centre.
  struct Case {
    const char* args;
    engine::Vec2 pivot;
    engine::Vec2 local;   // the pivot's place in the parent afterwards
    engine::Vec2 corner;  // where the lower-left corner ends
  };
  const std::vector<Case> cases = {
      {"winPivot:0", {0.5f, 0.5f}, {100, 50}, {0, 0}},
      {"winPivot:1", {-3.2f, 0.5f}, {-640, 50}, {0, 0}},
      {"winPivot:2", {3.2f, 0.5f}, {640, 50}, {0, 0}},
      {"winPivot:4", {0.5f, 3.6f}, {100, 360}, {0, 0}},
      {"winPivot:8", {0.5f, -3.6f}, {100, -360}, {0, 0}},
      {"winPivot:5", {-3.2f, 3.6f}, {-640, 360}, {0, 0}},
      // Scaled about the left edge of the window: twice as far from it.
      {"winPivot:1 sx:2", {-3.2f, 0.5f}, {-640, 50}, {640, 0}},
      // Moved first (all at once), then the pivot to the edge.
      {"winPivot:1 lx:-600", {0.3f, 0.5f}, {-640, 50}, {-700, 0}},
      // A pivot in pixels from the top left, then a glide so that the new
      // pivot ends where the old one stood.
      {"pivotX:50 pivotY:25", {0.25f, 0.75f}, {100, 50}, {50, -25}},
      {"pivotX:150", {0.75f, 0.5f}, {100, 50}, {-50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    engine::GameObject* obj = Picture();
    Frames(1);
    avg::TweenAction act(std::string("name:X t:0 ") + c.args);
    act.setupArgs(0);
    EXPECT_EQ(act.state, avg::ActionState::Complete);
    EXPECT_NEAR(obj->Pivot().x, c.pivot.x, 1e-4);
    EXPECT_NEAR(obj->Pivot().y, c.pivot.y, 1e-4);
    EXPECT_NEAR(obj->LocalPosition().x, c.local.x, 1e-3);
    EXPECT_NEAR(obj->LocalPosition().y, c.local.y, 1e-3);
    EXPECT_NEAR(Corner(obj).x, c.corner.x, 1e-3);
    EXPECT_NEAR(Corner(obj).y, c.corner.y, 1e-3);
    EXPECT_NE(act.args.find("setPivotX:"), std::string::npos) << "the save keeps the pivot: " << act.args;
    engine::GameObject::DestroyImmediate(obj);
  }
}

TEST_F(OlderTest, APixelPivotWithATimeGlidesThereAndCountsAsOneOfTheCommandsTweens) {
  engine::GameObject* obj = Picture();
  Frames(1);
  avg::TweenAction act("name:X pivotX:50 t:1");
  act.state = avg::ActionState::Running;
  act.setupArgs(1);
  EXPECT_NEAR(Corner(obj).x, 0, 1e-3) << "the pivot changes in place first";
  Frames(15);
  EXPECT_GT(Corner(obj).x, 0);
  EXPECT_LT(Corner(obj).x, 50);
  EXPECT_EQ(act.state, avg::ActionState::Running);
  Frames(17);
  EXPECT_NEAR(Corner(obj).x, 50, 1e-3);
  EXPECT_EQ(act.state, avg::ActionState::Complete);
}

// A move that runs after the pivot went to the window's left edge: at the
// end the pivot comes back from the edge by as much as the picture moved
// away from it, and the picture stays where the move left it.
TEST_F(OlderTest, AtTheEndOfItsTweensThePivotComesBackFromTheWindowEdgeWithoutMovingThePicture) {
  engine::GameObject* obj = Picture();
  Frames(1);
  avg::TweenAction act("name:X winPivot:1 lx:-600 t:0.5");
  act.state = avg::ActionState::Running;
  act.setupArgs(0.5f);
  EXPECT_NEAR(obj->Pivot().x, -3.2f, 1e-4);
  Frames(20);
  EXPECT_EQ(act.state, avg::ActionState::Complete);
  EXPECT_NEAR(obj->Pivot().x, -3.0f, 1e-4);
  EXPECT_NEAR(obj->LocalPosition().x, -560, 1e-3);
  EXPECT_NEAR(Corner(obj).x, 40, 1e-3) << "40 right of where it started, as the move took it";
}

// A character's layers: "body" and "eyes" raw images under "X".
TEST_F(OlderTest, ABodyFadeTakesTheOtherLayersOutFirstAndBackOnlyWhenTheBodyComesIn) {
  struct Case {
    float body;
    float eyesEnd;
    int framesToEnd;  // about when the command completes
  };
  // t = 1: coming in, the eyes go out in 0.28 s and come back in
  // (1 - 0.28 + 0.9) s; going out, they go in 0.3 s; half way, at once; the
  // body takes 1 s.
  const std::vector<Case> cases = {{1, 1, 57}, {0, 0, 30}, {0.5f, 0, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    engine::GameObject* obj = Picture();
    engine::RawImage* own = obj->GetComponent<engine::RawImage>();
    std::vector<engine::RawImage*> layers;
    for (const char* name : {"body", "eyes"}) {
      engine::GameObject* layer = engine::GameObject::Create(name, obj);
      layer->MakeRect();
      layers.push_back(layer->AddComponent<engine::RawImage>());
      layers.back()->SetColor({1, 1, 1, c.body > 0.9999f ? 0.4f : 1.0f});
    }
    Frames(1);
    avg::TweenAction act("name:X bodyAlpha:" + std::to_string(c.body) + " t:1");
    act.state = avg::ActionState::Running;
    act.setupArgs(1);
    float lowest = layers[1]->GetColor().a;
    int ended = -1;
    for (int frame = 1; frame <= 80 && ended < 0; ++frame) {
      Frames(1);
      lowest = std::min(lowest, layers[1]->GetColor().a);
      if (act.state == avg::ActionState::Complete) ended = frame;
    }
    EXPECT_NEAR(lowest, 0, 1e-3) << "the eyes went out";
    EXPECT_GE(ended, c.framesToEnd - 1);
    EXPECT_LE(ended, c.framesToEnd + 2);
    EXPECT_NEAR(layers[0]->GetColor().a, c.body, 1e-3) << "the body";
    EXPECT_NEAR(layers[1]->GetColor().a, c.eyesEnd, 1e-3) << "the eyes";
    EXPECT_NEAR(own->GetColor().a, c.body, 1e-3) << "the picture itself";
    engine::GameObject::DestroyImmediate(obj);
  }
}

// The older windows, the click mask and the lead character.
class ScreenTest : public OlderTest {
 protected:
  engine::GameObject* name = nullptr;
  engine::GameObject* dialog = nullptr;
  engine::GameObject* lead = nullptr;
  void SetUp() override {
    OlderTest::SetUp();
    avg::InstallOlderDriverHooks();
    name = &avg::ObjectManager::CreateImage(nullptr, "name:NameDialog")->Owner();
    dialog = &avg::ObjectManager::CreateImage(nullptr, "name:Dialog")->Owner();
    lead = &avg::ObjectManager::CreateImage(nullptr, "name:Lead")->Owner();
    lead->SetLocalScale({1.5f, 1, 1});
    Setting::leadRole = "Lead";
    Frames(1);
    mask->detectClick(true);
  }
  float Sx(engine::GameObject* o) const { return o->LocalScale().x; }
};

TEST_F(ScreenTest, HidingTheScreenFoldsTheShownWindowsAndStopsTheMaskAndShowingBringsBackJustThose) {
  struct Case {
    const char* what;
    bool nameShown;
    int hides;  // hides before the show
  };
  const std::vector<Case> cases = {{"both shown", true, 1}, {"the name window already folded", false, 1},
                                   {"hidden twice before the show", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    name->SetLocalScale({c.nameShown ? 1.0f : 0.0f, 1, 1});
    dialog->SetLocalScale({1, 1, 1});
    mask->detectClick(true);
    for (int i = 0; i < c.hides; ++i) {
      Setting::EnableScreen(false, 0.5f);
      Frames(8);
    }
    Frames(10);
    EXPECT_EQ(Sx(name), 0);
    EXPECT_EQ(Sx(dialog), 0);
    EXPECT_FALSE(avg::ClickMask::IsWaitingClick()) << "taps do not go on while the screen is hidden";
    EXPECT_EQ(lead->LocalScale().y, 0);
    EXPECT_EQ(lead->LocalScale().x, 1.5f) << "only y folds";
    Setting::EnableScreen(true, 0.5f);
    Frames(8);
    EXPECT_GT(Sx(dialog), 0);
    EXPECT_LT(Sx(dialog), 1) << "half way back";
    Frames(10);
    EXPECT_EQ(Sx(dialog), 1);
    EXPECT_EQ(Sx(name), c.nameShown ? 1 : 0) << "a window folded before stays folded";
    EXPECT_TRUE(avg::ClickMask::IsWaitingClick());
    EXPECT_EQ(lead->LocalScale().y, 1);
  }
}

TEST_F(ScreenTest, WithoutALeadCharacterOrWindowsNothingIsTouched) {
  Setting::leadRole = "Nobody";
  engine::GameObject::DestroyImmediate(name);
  Setting::EnableScreen(false, 0);
  EXPECT_EQ(Sx(dialog), 0) << "at once for no time";
  EXPECT_EQ(lead->LocalScale().y, 1);
  Setting::leadRole.clear();
  Setting::ShowLeadRole(false);
  EXPECT_EQ(lead->LocalScale().y, 1);
}

TEST_F(OlderTest, AScrollingTextureMovesAlongItsAxisByItsSpeedPerSecond) {
  struct Case {
    bool lr;
    bool material;
  };
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string(c.lr ? "across" : "up") + (c.material ? " with a material" : ""));
    engine::GameObject* obj = engine::GameObject::Create("Water", &objects->Owner());
    obj->MakeRect();
    auto* img = obj->AddComponent<engine::RawImage>();
    auto mat = std::make_shared<engine::Material>("UI/Default");
    if (c.material) img->SetMaterial(mat);
    auto* move = obj->AddComponent<avg::UVMove>();
    move->USpeed = 0.3f;
    move->IsLR = c.lr;
    EXPECT_EQ(move->mat != nullptr, c.material);
    Frames(30);
    const float along = c.lr ? img->UvRect().x : img->UvRect().y;
    const float across = c.lr ? img->UvRect().y : img->UvRect().x;
    EXPECT_NEAR(along, 0.3f, 0.02f);
    EXPECT_EQ(across, 0);
    if (c.material) {
      const engine::MaterialTexture* tex = mat->GetTexture(avg::UVMove::kTextureProperty);
      ASSERT_NE(tex, nullptr);
      EXPECT_NEAR(c.lr ? tex->offset.x : tex->offset.y, along, 1e-5);
    }
    engine::GameObject::DestroyImmediate(obj);
  }
  // On an object without an image it has nothing to move.
  engine::GameObject* bare = engine::GameObject::Create("Bare");
  bare->AddComponent<avg::UVMove>()->USpeed = 1;
  Frames(3);
}

}  // namespace
}  // namespace oldertest
