/*
 * Checks how JSON templates become object trees. LoadTemplate parses the text, creates components
 * by their registered type name, fetches assets through the TemplateAssets callbacks and resolves
 * references between objects by id, which gives a prototype that does not wake. Instantiate copies
 * the prototype, and OnCloned turns references into ones inside the copy. Template::Load handles
 * scenes with several roots, and SpriteAtlas is tested apart with its own JSON.
 */
#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Shadow.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/Template.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"

using namespace engine;
using canvastest::CanvasTest;

namespace {

// A game component that reads its template fields itself.
class DialogController : public Component, public TemplateLoadable {
 public:
  // Counts Awake calls over the instances of the class, so it also shows whether a prototype woke;
  // the fixture sets it back to 0.
  static inline int awakened = 0;
  int soundId = -1;
  std::string atlasName;
  Ref<Button> ok;
  Ref<GameObject> panel;
  std::vector<std::shared_ptr<Sprite>> frames;
  void Awake() override { ++awakened; }
  void LoadFields(const TemplateFields& f) override {
    soundId = f.Int("soundId", -1);
    atlasName = f.String("atlasName");
    ok = f.ComponentRef<Button>("ok");
    panel = f.Object("panel");
    frames = f.GetSprites("frames");
  }
  // Called on a copy whose references still point into the original. Map exchanges each for its
  // counterpart in the copy; without it, a copy's ok would be the prototype's button. The frames
  // are shared assets and need no mapping.
  void OnCloned(const CloneMap& map) override {
    ok = map.Map(ok);
    panel = map.Map(panel);
  }
};

// A game component whose fields a registered reader sets.
class Blink : public Component {
 public:
  float interval = 0;
  Color tint;
};

// The root refers to ok and panel before the objects with these ids appear, so references have to
// be resolved after the objects exist. The dialog also mixes forms that the tests read: an enum as
// number (alignment 4) and as name (SpriteSwap), a colour as hex and as array, a z scale of 0, an
// inactive child, and a component without fields.
constexpr const char* kDialog = R"({
  "name": "UIDialog",
  "root": {
    "name": "UIDialog", "id": "root", "tag": "form",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [
      {"type": "DialogController", "fields": {
        "soundId": 12, "atlasName": "uicommon",
        "ok": {"ref": "ok", "component": "Button"},
        "panel": {"ref": "panel"},
        "frames": [{"bundle": "ui/anim", "asset": "f0"}, {"bundle": "ui/anim", "asset": "f1"}]}},
      {"type": "Blink", "fields": {"interval": 0.25, "tint": "#9367CF"}}
    ],
    "children": [
      {"name": "Panel", "id": "panel",
       "rect": {"sizeDelta": [600, 300], "anchoredPosition": [0, -40]},
       "components": [{"type": "Image", "fields": {
          "sprite": {"bundle": "ui/common", "asset": "frame"}, "color": [1, 1, 1, 0.5], "raycastTarget": true}}, {"type": "CanvasGroup", "fields": {"alpha": 0.8}}],
       "children": [
         {"name": "Text", "rect": {"sizeDelta": [560, 200]},
          "components": [{"type": "Text", "fields": {
            "text": "<color=#9367CF>Aoi</color>: hello", "fontSize": 28, "alignment": 4,
            "font": {"bundle": "font/main", "asset": "NotoSans"}}},
            {"type": "Outline", "fields": {"effectColor": [0, 0, 0, 1], "effectDistance": [2, -2]}}]},
         {"name": "OK", "id": "ok", "rect": {"sizeDelta": [120, 50], "anchoredPosition": [0, -100]},
          "euler": [0, 0, 15], "scale": [1, 1, 0],
          "components": [
            {"type": "Image", "fields": {"sprite": {"bundle": "ui/atlas", "asset": "common", "sprite": "ok"}}},
            {"type": "Button", "fields": {"targetGraphic": {"ref": "ok", "component": "Image"}, "transition": "SpriteSwap"}}]},
         {"name": "Volume", "active": false, "rect": {"sizeDelta": [200, 20]},
          "components": [{"type": "Slider", "fields": {"minValue": 1, "maxValue": 10, "wholeNumbers": true, "value": 4,
                                                      "fillRect": {"ref": "fill"}}}],
          "children": [{"name": "Fill", "id": "fill", "rect": {}, "components": [{"type": "Image"}]}]}
       ]}
    ]
  }
})";

class TemplateTest : public CanvasTest {
 protected:
  // Asset requests in the order they come, so that a test can check what was loaded, how often and
  // through which callback.
  std::vector<std::string> asked;
  std::shared_ptr<Texture> atlasTexture = std::make_shared<Texture>(64, 64);
  TemplateAssets assets;

  TemplateTest() {
    // Two ways to make a class known: DialogController reads its fields itself, while Blink gets a
    // reader function. Both have to be registered before a template that names them is loaded.
    ComponentRegistry::Register<DialogController>("DialogController");
    RegisterTemplateComponent<Blink>("Blink", [](Blink& b, const TemplateFields& f) {
      b.interval = f.Float("interval");
      b.tint = f.GetColor("tint");
    });
    DialogController::awakened = 0;
    assets.sprite = [this](const AssetRef& r) -> std::shared_ptr<Sprite> {
      asked.push_back("sprite " + r.bundle + "/" + r.asset);
      // The sprite is 8 wide and carries the asset's name. The atlas entry below is 32 wide, so
      // name and width tell which callback supplied a sprite.
      return Sprite::Whole(std::make_shared<Texture>(8, 8), r.asset);
    };
    assets.font = [this](const AssetRef& r) {
      asked.push_back("font " + r.bundle + "/" + r.asset);
      auto f = std::make_shared<Font>();
      f->name = r.asset;
      return f;
    };
    assets.atlas = [this](const AssetRef& r) {
      asked.push_back("atlas " + r.bundle + "/" + r.asset);
      auto a = std::make_shared<SpriteAtlas>(r.asset, atlasTexture);
      a->Add(1, "ok", {0, 0, 32, 16});
      return a;
    };
  }
};

TEST_F(TemplateTest, LoadingGivesADetachedPrototypeWithItsFieldsRead) {
  auto proto = LoadTemplate(kDialog, assets, "ui/uidialog");
  ASSERT_TRUE(proto);
  EXPECT_TRUE(proto->IsDetached());
  EXPECT_EQ(DialogController::awakened, 0);  // prototypes never wake

  EXPECT_EQ(proto->Tag(), "form");
  GameObject* panel = proto->Find("Panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->SizeDelta(), Vec2(600, 300));
  EXPECT_EQ(panel->AnchoredPosition(), Vec2(0, -40));
  EXPECT_EQ(panel->GetComponent<Image>()->GetColor(), (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(panel->GetComponent<Image>()->GetSprite()->name, "frame");

  auto* text = proto->Find("Panel/Text")->GetComponent<Text>();
  EXPECT_EQ(text->FontSize(), 28);
  EXPECT_EQ(text->Alignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(text->GetFont()->name, "NotoSans");
  EXPECT_EQ(proto->Find("Panel/Text")->GetComponent<Outline>()->EffectDistance(), Vec2(2, -2));

  GameObject* ok = proto->Find("Panel/OK");
  EXPECT_EQ(ok->LocalEuler(), Vec3(0, 0, 15));
  EXPECT_EQ(ok->LocalScale(), Vec3(1, 1, 0));
  EXPECT_EQ(ok->GetComponent<Image>()->GetSprite()->width, 32);  // from the atlas
  EXPECT_EQ(ok->GetComponent<Button>()->TargetGraphic(), ok->GetComponent<Image>());
  EXPECT_EQ(ok->GetComponent<Button>()->GetTransition(), Transition::SpriteSwap);

  GameObject* volume = proto->Find("Panel/Volume");
  EXPECT_FALSE(volume->ActiveSelf());
  auto* slider = volume->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->Value(), 4);
  EXPECT_FLOAT_EQ(slider->MaxValue(), 10);
  EXPECT_EQ(slider->FillRect(), volume->Find("Fill"));

  auto* ctl = proto->GetComponent<DialogController>();
  EXPECT_EQ(ctl->soundId, 12);
  EXPECT_EQ(ctl->atlasName, "uicommon");
  EXPECT_EQ(ctl->ok.Get(), ok->GetComponent<Button>());
  EXPECT_EQ(ctl->panel.Get(), panel);
  ASSERT_EQ(ctl->frames.size(), 2u);
  EXPECT_EQ(ctl->frames[1]->name, "f1");
  auto* blink = proto->GetComponent<Blink>();
  EXPECT_FLOAT_EQ(blink->interval, 0.25f);
  // 0x93 is 147, and 147 / 255 is about 0.576.
  EXPECT_NEAR(blink->tint.r, 0x93 / 255.0f, 1e-6f);

  // Requests follow the document, parent before child and component by component. The button's
  // sprite names an entry of an atlas and therefore goes to the atlas callback; no asset is asked
  // for twice.
  EXPECT_EQ(asked, (std::vector<std::string>{"sprite ui/anim/f0", "sprite ui/anim/f1", "sprite ui/common/frame",
                                             "font font/main/NotoSans", "atlas ui/atlas/common"}));
}

TEST_F(TemplateTest, TwoCopiesAreIndependentAndPointInsideThemselves) {
  auto proto = LoadTemplate(kDialog, assets, "ui/uidialog");
  ASSERT_TRUE(proto);
  GameObject* a = GameObject::Instantiate(*proto, canvasObject);
  GameObject* b = GameObject::Instantiate(*proto, canvasObject);
  ASSERT_NE(a, b);
  // Instantiating wakes both copies, while the prototype has added nothing to the count.
  EXPECT_EQ(DialogController::awakened, 2);

  for (GameObject* copy : {a, b}) {
    auto* ctl = copy->GetComponent<DialogController>();
    ASSERT_TRUE(ctl->ok.Alive());
    // Being alive is not enough, since the prototype's button is alive too; the owner has to lie
    // below this copy.
    EXPECT_TRUE(ctl->ok->Owner().IsChildOf(copy));
    EXPECT_EQ(ctl->panel.Get(), copy->Find("Panel"));
    GameObject* ok = copy->Find("Panel/OK");
    EXPECT_EQ(ok->GetComponent<Button>()->TargetGraphic(), ok->GetComponent<Image>());
    EXPECT_EQ(copy->Find("Panel/Volume")->GetComponent<Slider>()->FillRect(), copy->Find("Panel/Volume/Fill"));
    EXPECT_FALSE(copy->Find("Panel/Volume")->ActiveSelf());
    EXPECT_TRUE(copy->ActiveInHierarchy());
  }
  a->Find("Panel/Text")->GetComponent<Text>()->SetText("changed");
  EXPECT_EQ(b->Find("Panel/Text")->GetComponent<Text>()->GetText(), "<color=#9367CF>Aoi</color>: hello");
  EXPECT_EQ(proto->Find("Panel/Text")->GetComponent<Text>()->GetText(), "<color=#9367CF>Aoi</color>: hello");

  // Each copy's button works on its own: b lies over a, so a tap reaches b.
  int clicksA = 0, clicksB = 0;
  a->GetComponent<DialogController>()->ok->OnClick().AddListener([&] { ++clicksA; });
  b->GetComponent<DialogController>()->ok->OnClick().AddListener([&] { ++clicksB; });
  // Panel sits at y = -40 and OK 100 below it, which gives -140. The point hits although OK is
  // turned by 15 degrees and has a z scale of 0.
  Input::InjectTap(Screen({0, -140}));
  Frame();
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(clicksB, 1);
  // Copies of a copy start without the listeners code added to the original.
  GameObject* c = GameObject::Instantiate(*b, canvasObject);
  EXPECT_EQ(c->GetComponent<DialogController>()->ok->OnClick().ListenerCount(), 0u);
}

TEST_F(TemplateTest, ProblemsAreLoggedAndSkipped) {
  struct Case {
    // The first two cases leave no tree to build and give null. In the others the fault is
    // confined to one component, field, id or rect: it is logged, and the tree still loads.
    const char* what;
    const char* json;
    bool loads;
    int errors;  // at least
  } cases[] = {
      {"not JSON", "{nope", false, 1},
      {"no root", R"({"name": "x"})", false, 1},
      {"unknown component class", R"({"root": {"name": "a", "components": [{"type": "NoSuchThing"}]}})", true, 1},
      {"component without type", R"({"root": {"name": "a", "components": [{"fields": {}}]}})", true, 1},
      {"wrong field type", R"({"root": {"name": "a", "components": [{"type": "Text", "fields": {"fontSize": "big"}}]}})", true, 1},
      {"unknown object id", R"({"root": {"name": "a", "components": [{"type": "Slider", "fields": {"fillRect": {"ref": "nope"}}}]}})", true, 1},
      {"duplicate id", R"({"root": {"name": "a", "id": "x", "children": [{"name": "b", "id": "x"}]}})", true, 1},
      {"bad enum", R"({"root": {"name": "a", "components": [{"type": "Text", "fields": {"alignment": "Sideways"}}]}})", true, 1},
      {"bad vector", R"({"root": {"name": "a", "rect": {"pivot": [0]}}})", true, 1},
  };
  for (auto& c : cases) {
    // Compared as a difference and with at least, because the count runs on and a problem may log
    // more than one line.
    int before = Log::Count(LogLevel::Error);
    auto proto = LoadTemplate(c.json, assets, c.what);
    EXPECT_EQ(proto != nullptr, c.loads) << c.what;
    EXPECT_GE(Log::Count(LogLevel::Error), before + c.errors) << c.what;
  }
  // A missing asset leaves the field empty with a warning.
  TemplateAssets none;
  int warnings = Log::Count(LogLevel::Warning);
  auto proto = LoadTemplate(R"({"root": {"name": "a", "components": [{"type": "Image", "fields": {"sprite": {"bundle": "b", "asset": "gone"}}}]}})", none);
  ASSERT_TRUE(proto);
  EXPECT_EQ(proto->GetComponent<Image>()->GetSprite(), nullptr);
  EXPECT_GT(Log::Count(LogLevel::Warning), warnings);
}

TEST_F(TemplateTest, AnEmptyRootListIsAnEmptySceneWithoutAnError) {
  const int before = Log::Count(LogLevel::Error);
  // An empty roots list is a valid scene, unlike the table case above that has neither root nor
  // roots and fails.
  auto tpl = Template::Load(R"({"name": "Story", "roots": []})");
  ASSERT_TRUE(tpl);
  EXPECT_EQ(tpl->RootCount(), 0u);
  EXPECT_EQ(Log::Count(LogLevel::Error), before);
}

TEST_F(TemplateTest, ScenesHoldSeveralRootsAndComponentsCanStartDisabled) {
  auto tpl = Template::Load(R"({"roots": [
      {"name": "AVGCanvas", "components": [{"type": "Canvas", "fields": {"sortingOrder": 3}}]},
      {"name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "StandaloneInputModule", "enabled": false}]},
      {"name": "Logo", "position": [1, 2, 3], "components": [{"type": "SpriteRenderer", "fields": {"flipX": true, "color": [1, 0, 0]}}]}
    ]})");
  ASSERT_TRUE(tpl);
  ASSERT_EQ(tpl->RootCount(), 3u);
  // The objects come back in the order of the roots list: made[0] is AVGCanvas, made[1]
  // EventSystem and made[2] Logo.
  auto made = tpl->InstantiateAll();
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[0]->GetComponent<Canvas>()->SortingOrder(), 3);
  EXPECT_FALSE(made[1]->GetComponent<StandaloneInputModule>()->Enabled());
  EXPECT_EQ(made[2]->LocalPosition(), Vec3(1, 2, 3));
  EXPECT_TRUE(made[2]->GetComponent<SpriteRenderer>()->FlipX());
  // Three numbers are enough for a colour; alpha is then 1.
  EXPECT_EQ(made[2]->GetComponent<SpriteRenderer>()->GetColor(), (Color{1, 0, 0, 1}));
  // Found by name, so the copies are roots of the scene and not detached like a prototype.
  EXPECT_EQ(GameObject::FindRoot("Logo"), made[2]);
}

TEST(SpriteAtlasTest, RecordsAreFoundByName) {
  auto tex = std::make_shared<Texture>(128, 64);
  auto atlas = SpriteAtlas::FromJson(R"({"name": "icons", "sprites": [
      {"id": 7, "name": "auto", "rect": [0, 0, 32, 32], "pivot": [0, 0]},
      {"name": "force", "rect": [32, 0, 32, 16]},
      {"name": "broken", "rect": [1, 2]},
      {"rect": [0, 0, 1, 1]}
    ]})", tex);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->Name(), "icons");
  // Four records are listed and two are kept: broken has a rect of two numbers, and the last has
  // no name.
  EXPECT_EQ(atlas->Count(), 2u);
  const SpriteRecord* a = atlas->Find("auto");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->id, 7);
  EXPECT_EQ(a->pivot, Vec2(0, 0));
  EXPECT_EQ(a->sprite->texture, tex);
  EXPECT_EQ(atlas->GetSprite("force")->width, 32);
  // Without a pivot in the record the centre is used, while auto keeps its explicit (0, 0).
  EXPECT_EQ(atlas->GetSprite("force")->pivot, Vec2(0.5f, 0.5f));
  EXPECT_EQ(atlas->Find(""), nullptr);
  EXPECT_EQ(atlas->Find("read"), nullptr);
  // The top level has to be an object; an array gives null.
  EXPECT_EQ(SpriteAtlas::FromJson("[]", tex), nullptr);

  // Without an atlas the component finds nothing. With one, an unknown name gives a rect of width
  // 0, so callers can test the width.
  SpriteAtlasComponent holder;
  EXPECT_EQ(holder.Find("auto"), nullptr);
  holder.SetAtlas(atlas);
  EXPECT_EQ(holder.SpriteRect("force").width, 32);
  EXPECT_EQ(holder.SpriteRect("nope").width, 0);
}

}  // namespace

namespace {

// A rect object without a position sits at its anchors, whatever anchors and
// pivot it and its parent have.
TEST_F(TemplateTest, ARectWithoutAPositionSitsAtItsAnchors) {
  constexpr const char* kPanel = R"({"name": "p", "root": {"name": "Bar",
    "rect": {"pivot": [0.5, 0], "sizeDelta": [400, 40]},
    "children": [
      {"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"name": "Top", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [10, 10]}},
      {"name": "Moved", "rect": {"anchoredPosition": [5, 6]}}]}})";
  auto proto = LoadTemplate(kPanel, assets, "ui/bar");
  ASSERT_TRUE(proto);
  GameObject* bar = GameObject::Instantiate(*proto, canvasObject);
  // Fill and Top name no anchoredPosition and get (0, 0) although their anchors and pivots differ.
  for (const char* child : {"Fill", "Top"}) {
    SCOPED_TRACE(child);
    EXPECT_EQ(bar->Find(child)->AnchoredPosition(), Vec2(0, 0));
  }
  // The stretched child covers its parent: pivot-relative centre at half the height.
  GameObject* fill = bar->Find("Fill");
  // Fill covers the 400x40 bar, whose pivot is at the bottom. Fill's centre is therefore 40 / 2 =
  // 20 above it; a result of 0 would mean it was placed at the parent's pivot.
  Vec3 centre = bar->InverseTransformPoint(fill->TransformPoint({0, 0, 0}));
  EXPECT_NEAR(centre.y, 20, 1e-3);
  EXPECT_EQ(bar->Find("Moved")->AnchoredPosition(), Vec2(5, 6));
}

}  // namespace
