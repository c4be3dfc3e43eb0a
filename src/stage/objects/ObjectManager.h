#pragma once
// The registry of the pictures and texts that story scripts create by name
// and lay out with their own layout language, a scene component whose node
// is the default parent of what it creates. Other commands find their
// targets here by name (tweens, animations, typed words, the mode marks).
//
// Layout keys, applied in this order: "parent" (moved under that image or
// scene object keeping its place; "not find parent:" and the name are logged
// when there is none), "w"/"h" (size), "x"/"y"/"z" (anchored position, 0 when
// absent), "l" (z), "ax"/"ay"/"az" (anchored) or else "lx"/"ly"/"lz"
// (local), "cent" (the design screen's centre), "fullwin" (the design
// screen's size), "screenSize" (the device screen's size), "sx"/"sy" or
// "scale", "r" (rotation about the screen axis), "anchor" (lower left unless
// a word other than "leftBottom" centres it), "px"/"py" (pivot), "component"
// (a component by class name); then the parent's children are re-sorted by
// world z. A number key whose value is not a number is logged and skipped.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include "engine/canvas/TemplateFields.h"

namespace engine {
struct Font;
class GameObject;
class RawImage;
class Text;
class Texture;
}  // namespace engine

namespace avg {

class ObjectManager : public engine::Component, public engine::TemplateLoadable {
 public:
  static ObjectManager* inst;

  void Awake() override;
  void OnDestroy() override;
  void LoadFields(const engine::TemplateFields& fields) override;

  static void Add(std::string_view key, engine::GameObject* object);
  static void Remove(std::string_view key);
  static void RemoveAndDestroy(std::string_view key);
  // The registered object; else the scene object of that name, which is
  // then registered; null for an empty or unknown name.
  static engine::GameObject* Get(std::string_view key);
  static engine::RawImage* GetImage(std::string_view key);
  // The last child moves towards the front while its world z is smaller
  // than the one before it. Null: the manager's node.
  static void ResortOrder(engine::GameObject* parent);
  // A picture named by "name" (or `img` when given) with the texture, under
  // `parent` (else the manager's node) unless the text names a "parent".
  static engine::RawImage* CreateImage(std::shared_ptr<engine::Texture> tex, std::string_view args,
                                       engine::GameObject* parent = nullptr, engine::RawImage* img = nullptr);
  static engine::Text* CreateText(std::string_view args);

  // The layout keys on one object (see the top of the file).
  static void ApplyLayout(engine::GameObject& object, std::string_view args);

  std::shared_ptr<engine::Font> font;

 private:
  static engine::GameObject* Node();
  std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> dict;
};

}  // namespace avg
