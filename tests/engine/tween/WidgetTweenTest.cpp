// Widget shortcuts reach the widget's own state, belong to the widget, and
// stop when it goes.
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Shadow.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/tween/WidgetTweens.h"

namespace tweentest {
namespace {

using namespace engine;

class WidgetTweenTest : public TweenTest {};

// Five tweens run side by side on different properties, so each has to change its own value and no
// other.
TEST_F(WidgetTweenTest, ShortcutsDriveTheWidgetsAndEndOnTheirValues) {
  GameObject* o = GameObject::Create("W");
  auto* image = o->AddComponent<Image>();
  auto* group = o->AddComponent<CanvasGroup>();
  auto* sprite = GameObject::Create("S")->AddComponent<SpriteRenderer>();
  auto* outline = o->AddComponent<Outline>();
  auto material = std::make_shared<Material>("ColorMix");
  // The halfway values below hold only if this number gives linear easing.
  Ease linear = EaseFromNumber(1);
  WidgetTweens::Color(image, {1, 0, 0, 1}, 1).SetEase(linear);
  WidgetTweens::Fade(group, 0, 1).SetEase(linear);
  // The sprite starts opaque, so a fade to 0.5 stands at 0.75 after half the time.
  WidgetTweens::Fade(sprite, 0.5f, 1).SetEase(linear);
  WidgetTweens::EffectColor(outline, {0, 1, 0, 1}, 1).SetEase(linear);
  // The value is read back from the material, while the image is passed as the widget the tween
  // belongs to.
  WidgetTweens::MaterialFloat(image, material, "_Gray", 1, 1).SetEase(linear);
  Frames(15);
  EXPECT_NEAR(image->GetColor().g, 0.5f, 1e-3);
  EXPECT_NEAR(group->Alpha(), 0.5f, 1e-3);
  EXPECT_NEAR(sprite->GetColor().a, 0.75f, 1e-3);
  EXPECT_NEAR(material->GetFloat("_Gray"), 0.5f, 1e-3);
  Frames(15);
  EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(group->Alpha(), 0);
  EXPECT_FLOAT_EQ(sprite->GetColor().r, 1) << "a fade leaves the colour alone";
  EXPECT_EQ(outline->EffectColor(), (Color{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(material->GetFloat("_Gray"), 1);
}

// Both widgets sit on one object, yet each tween is looked up by its component.
TEST_F(WidgetTweenTest, TweensBelongToTheirWidget) {
  GameObject* o = GameObject::Create("W");
  auto* image = o->AddComponent<Image>();
  auto* text = o->AddComponent<Text>();
  WidgetTweens::Fade(image, 0, 1);
  WidgetTweens::Typing(text, "<color=#9367CF>Hello</color>", 1);
  EXPECT_TRUE(TweenManager::IsPlaying(image));
  EXPECT_TRUE(TweenManager::IsPlaying(text));
  Frames(3);
  // Destroys the components along with the object, three frames into tweens of thirty, so both are
  // dropped unfinished.
  GameObject::DestroyImmediate(o);
  Frames(3);  // dropped, never run on the destroyed widgets
  EXPECT_FALSE(TweenManager::IsPlaying(image));
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

}  // namespace
}  // namespace tweentest
