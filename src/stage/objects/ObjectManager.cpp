/*
 * Turns a script's layout text into placed pictures and texts and keeps them findable by name.
 * CreateImage and CreateText parse the text, make or reuse an object, run Layout over it and
 * register it through Add. Layout applies its keys in a fixed order, so a later key can override
 * an earlier one, and ends by sorting among the siblings. The registry belongs to the component
 * inst points to; without one, Add and the two removals do nothing and Get can only search the
 * scene.
 */
#include "src/stage/objects/ObjectManager.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/RawImage.h"
#include "engine/canvas/Shadow.h"
#include "engine/canvas/TemplateFields.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/Log.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

ObjectManager* ObjectManager::inst = nullptr;

namespace {

using StringDict = AVGUtils::StringDict;
using NumberDict = AVGUtils::NumberDict;

struct Parsed {
  StringDict sd;
  NumberDict fd;
};

// The keys whose values must be numbers.
constexpr std::string_view kNumberKeys[] = {"w",  "h",  "x",  "y",  "z",     "l",  "ax",   "ay",    "az",
                                            "lx", "ly", "lz", "sx", "sy",    "scale", "r", "px", "py",
                                            "size", "align", "a", "outline", "shadow"};

// Values that read as numbers land in fd, so a number key still found in sd is one that did not
// parse. Erasing it makes it count as absent: with "w:abc" the width stays as it was, with "x:abc"
// x becomes 0.
Parsed Parse(std::string_view args) {
  Parsed p;
  AVGUtils::str2dict(args, &p.sd, &p.fd);
  for (std::string_view key : kNumberKeys) {
    auto it = p.sd.find(std::string(key));
    if (it == p.sd.end()) continue;
    Log::Error("Layout \"{0}\": the value \"{1}\" of {2} is not a number; skipped", args, it->second, key);
    p.sd.erase(it);
  }
  return p;
}

// "True" and "TRUE" count as well; a missing key or any other word is false.
bool IsTrue(const StringDict& sd, std::string_view key) {
  auto it = sd.find(std::string(key));
  if (it == sd.end()) return false;
  std::string v = it->second;
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return v == "true";
}

// Returns a pointer so that callers can tell an absent key from a value of 0. It points into the
// map and is valid only as long as that map is.
const float* Num(const NumberDict& fd, std::string_view key) {
  auto it = fd.find(std::string(key));
  return it == fd.end() ? nullptr : &it->second;
}

const std::string* Str(const StringDict& sd, std::string_view key) {
  auto it = sd.find(std::string(key));
  return it == sd.end() ? nullptr : &it->second;
}

float NumOr(const NumberDict& fd, std::string_view key, float def) {
  const float* v = Num(fd, key);
  return v ? *v : def;
}

void Layout(engine::GameObject& obj, const Parsed& p) {
  const StringDict& sd = p.sd;
  const NumberDict& fd = p.fd;
  // Stays null when no parent is named, none is found or the object names itself; the object then
  // keeps its parent, and the closing sort works on the manager's node.
  engine::GameObject* parentOfSort = nullptr;
  if (const std::string* parentName = Str(sd, "parent")) {
    engine::GameObject* parent = nullptr;
    if (engine::RawImage* img = ObjectManager::GetImage(*parentName))
      parent = &img->Owner();
    else
      parent = engine::GameObject::FindAnywhere(*parentName);
    if (parent && parent != &obj) {
      obj.SetParent(parent, true);
      parentOfSort = parent;
    } else {
      Log::Plain::Error("not find parent:" + *parentName);
    }
  }
  // Each side is replaced on its own: a 200 by 100 picture with only "w" 300 becomes 300 by 100.
  if (Num(fd, "w") || Num(fd, "h")) {
    const engine::Vec2 size = obj.SizeDelta();
    obj.SetSizeDelta({NumOr(fd, "w", size.x), NumOr(fd, "h", size.y)});
  }
  // Written on every layout, so laying out an existing object without these keys moves it to 0, 0,
  // 0.
  obj.SetAnchoredPosition3D({NumOr(fd, "x", 0), NumOr(fd, "y", 0), NumOr(fd, "z", 0)});
  if (const float* l = Num(fd, "l")) {
    engine::Vec3 a = obj.AnchoredPosition3D();
    obj.SetAnchoredPosition3D({a.x, a.y, *l});
  }
  // One key of a group resets the whole position: after "x" 10, "y" 20 and "l" 5, a lone "ax" 50
  // gives 50, 0, 0. Any "a" key makes the "l" group ignored.
  if (Num(fd, "ax") || Num(fd, "ay") || Num(fd, "az"))
    obj.SetAnchoredPosition3D({NumOr(fd, "ax", 0), NumOr(fd, "ay", 0), NumOr(fd, "az", 0)});
  else if (Num(fd, "lx") || Num(fd, "ly") || Num(fd, "lz"))
    obj.SetLocalPosition({NumOr(fd, "lx", 0), NumOr(fd, "ly", 0), NumOr(fd, "lz", 0)});
  const float sw = static_cast<float>(GameSystemDefine::SCREEN_WIDTH());
  const float sh = static_cast<float>(GameSystemDefine::SCREEN_HEIGHT());
  // Overrides x and y from all the keys above but keeps the z they set.
  if (IsTrue(sd, "cent")) {
    const engine::Vec3 a = obj.AnchoredPosition3D();
    obj.SetAnchoredPosition3D({sw * 0.5f, sh * 0.5f, a.z});
  }
  if (IsTrue(sd, "fullwin")) obj.SetSizeDelta({sw, sh});
  if (IsTrue(sd, "screenSize"))
    obj.SetSizeDelta({static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())});
  // Scale is rewritten every time, to 1 when no key is given, whereas rotation and pivot keep
  // their values without theirs. "scale" wins over "sx" and "sy".
  engine::Vec3 scale{NumOr(fd, "sx", 1), NumOr(fd, "sy", 1), 1};
  if (const float* s = Num(fd, "scale")) scale = {*s, *s, 1};
  obj.SetLocalScale(scale);
  if (const float* r = Num(fd, "r")) obj.SetEuler({0, 0, *r});
  obj.SetAnchorMin({0, 0});
  obj.SetAnchorMax({0, 0});
  if (const std::string* anchor = Str(sd, "anchor"); anchor && *anchor != "leftBottom") {
    obj.SetAnchorMin({0.5f, 0.5f});
    obj.SetAnchorMax({0.5f, 0.5f});
  }
  if (Num(fd, "px") || Num(fd, "py")) {
    const engine::Vec2 pivot = obj.Pivot();
    obj.SetPivot({NumOr(fd, "px", pivot.x), NumOr(fd, "py", pivot.y)});
  }
  if (const std::string* component = Str(sd, "component")) {
    if (!obj.AddComponentByName(*component)) Log::Error("Layout: no component class \"{0}\"", *component);
  }
  // Has to come last, because the sort reads the parent and the world z that the steps above
  // settle.
  ObjectManager::ResortOrder(parentOfSort);
}

// Empty for a missing key as well as for an unreadable colour, so callers leave the present colour
// alone in both cases.
std::optional<engine::Color> ColorOf(const StringDict& sd, std::string_view key) {
  const std::string* text = Str(sd, key);
  if (!text) return std::nullopt;
  auto c = AVGUtils::tryHex2color(*text, 1.0f);
  if (!c) Log::Error("Layout: the colour \"{0}\" of {1} is not #rrggbb or #rrggbbaa; skipped", *text, key);
  return c;
}

}  // namespace

void ObjectManager::Awake() { inst = this; }

void ObjectManager::OnDestroy() {
  // A newer manager may have taken over inst in its Awake; it must not be cleared by the older one
  // going away.
  if (inst == this) inst = nullptr;
  dict.clear();
}

void ObjectManager::LoadFields(const engine::TemplateFields& fields) {
  if (fields.Has("font")) font = fields.GetFont("font");
}

engine::GameObject* ObjectManager::Node() { return inst ? &inst->Owner() : nullptr; }

// A name used again points to the new object; the earlier one is not destroyed, only no longer
// registered.
void ObjectManager::Add(std::string_view key, engine::GameObject* object) {
  if (!inst || key.empty()) return;
  inst->dict.insert_or_assign(std::string(key), engine::Ref<engine::GameObject>(object));
}

// Drops the registration only. The object stays in the scene, where Get can find it by its own
// name and register it again.
void ObjectManager::Remove(std::string_view key) {
  if (!inst) return;
  if (auto it = inst->dict.find(key); it != inst->dict.end()) inst->dict.erase(it);
}

void ObjectManager::RemoveAndDestroy(std::string_view key) {
  if (!inst) return;
  auto it = inst->dict.find(key);
  if (it == inst->dict.end()) return;
  if (engine::GameObject* obj = it->second.Get()) engine::GameObject::Destroy(obj);
  inst->dict.erase(it);
}

// A registered object that still lives comes first. An entry whose object was destroyed is erased
// and the scene is searched, so a new object of the same name takes its place.
engine::GameObject* ObjectManager::Get(std::string_view key) {
  if (key.empty()) return nullptr;
  if (inst) {
    if (auto it = inst->dict.find(key); it != inst->dict.end()) {
      if (engine::GameObject* obj = it->second.Get()) return obj;
      inst->dict.erase(it);  // destroyed since
    }
  }
  // Without a running engine there is no scene to look in.
  if (!engine::Runtime::Current()) return nullptr;
  engine::GameObject* found = engine::GameObject::FindAnywhere(key);
  if (found) Add(key, found);
  return found;
}

// Null also when the object exists but carries no RawImage, as with one made by CreateText.
engine::RawImage* ObjectManager::GetImage(std::string_view key) {
  engine::GameObject* obj = Get(key);
  return obj ? obj->GetComponent<engine::RawImage>() : nullptr;
}

// One insertion step, which relies on the other children being in order already. With z values 1,
// 3, 5 and a last child of 2, the index goes from 3 down to 1 and the order becomes 1, 2, 3, 5.
// Equal values stop the walk, so the newcomer stays behind its equals in the list. Children other
// than the last are not re-sorted.
void ObjectManager::ResortOrder(engine::GameObject* parent) {
  if (!parent) parent = Node();
  if (!parent || parent->ChildCount() < 2) return;
  const std::size_t last = parent->ChildCount() - 1;
  engine::GameObject* moving = parent->Child(last);
  const float z = moving->Position().z;
  std::size_t to = last;
  while (to > 0 && z < parent->Child(to - 1)->Position().z) --to;
  if (to != last) moving->SetSiblingIndex(static_cast<int>(to));
}

void ObjectManager::ApplyLayout(engine::GameObject& object, std::string_view args) { Layout(object, Parse(args)); }

engine::RawImage* ObjectManager::CreateImage(std::shared_ptr<engine::Texture> tex, std::string_view args,
                                             engine::GameObject* parent, engine::RawImage* img) {
  const Parsed p = Parse(args);
  const std::string* name = Str(p.sd, "name");
  // Only a new picture needs a name; a given img can go without and is then registered under its
  // object's name.
  if (!img) {
    if (!name || name->empty()) {
      Log::Error("CreateImage \"{0}\": no name; nothing is made", args);
      return nullptr;
    }
    engine::GameObject* obj = engine::GameObject::Create(*name, parent ? parent : Node());
    obj->MakeRect();
    img = obj->AddComponent<engine::RawImage>();
  }
  engine::GameObject& obj = img->Owner();
  if (tex) img->SetTexture(tex);
  // A "parent" key is left to Layout, which does its own move.
  if (!Str(p.sd, "parent")) {
    engine::GameObject* under = parent ? parent : Node();
    if (under && obj.Parent() != under) obj.SetParent(under, false);
  }
  img->SetRaycastTarget(false);
  // The size comes from the texture the image now holds, so a reused image without a new texture
  // is still measured. It has to be set before Layout, where "w" and "h" may override it.
  const auto& texture = img->GetTexture();
  obj.SetSizeDelta(texture ? engine::Vec2{static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}
                           : engine::Vec2{0, 0});
  Layout(obj, p);
  if (auto c = ColorOf(p.sd, "c")) img->SetColor(*c);
  // Comes after "c" so that "a" has the last word on opacity: "#ff000080" with "a" 1 ends fully
  // opaque.
  if (const float* a = Num(p.fd, "a")) {
    engine::Color c = img->GetColor();
    c.a = *a;
    img->SetColor(c);
  }
  Add(name ? std::string_view(*name) : std::string_view(obj.Name()), &obj);
  return img;
}

// Makes a new object on each call, even for a name already in use; Add then points the name to the
// newest one.
engine::Text* ObjectManager::CreateText(std::string_view args) {
  const Parsed p = Parse(args);
  const std::string* name = Str(p.sd, "name");
  if (!name || name->empty()) {
    Log::Error("CreateText \"{0}\": no name; nothing is made", args);
    return nullptr;
  }
  engine::GameObject* obj = engine::GameObject::Create(*name, Node());
  obj->MakeRect();
  auto* text = obj->AddComponent<engine::Text>();
  text->SetRaycastTarget(false);
  if (inst && inst->font) text->SetFont(inst->font);
  Layout(*obj, p);
  if (const float* size = Num(p.fd, "size")) text->SetFontSize(static_cast<int>(std::lround(*size)));
  if (const float* align = Num(p.fd, "align")) {
    // Rounded first, so 3.6 becomes 4; a result outside 0 to 8 is ignored and the alignment stays
    // as it was.
    const long a = std::lround(*align);
    if (a >= 0 && a <= 8) text->SetAlignment(static_cast<int>(a));
  }
  if (auto c = ColorOf(p.sd, "c")) text->SetColor(*c);
  const float* outline = Num(p.fd, "outline");
  auto outlineColor = ColorOf(p.sd, "outlineColor");
  // Either key alone adds the effect, and the missing half keeps the component's default. A width
  // of 2.4 rounds to an offset of 2, -2. The shadow below follows the same pattern.
  if (outline || outlineColor) {
    auto* effect = obj->AddComponent<engine::Outline>();
    if (outline) effect->SetEffectDistance({std::round(*outline), -std::round(*outline)});
    if (outlineColor) effect->SetEffectColor(*outlineColor);
  }
  const float* shadow = Num(p.fd, "shadow");
  auto shadowColor = ColorOf(p.sd, "shadowColor");
  if (shadow || shadowColor) {
    auto* effect = obj->AddComponent<engine::Shadow>();
    if (shadow) effect->SetEffectDistance({std::round(*shadow), -std::round(*shadow)});
    if (shadowColor) effect->SetEffectColor(*shadowColor);
  }
  Add(*name, obj);
  return text;
}

}  // namespace avg
