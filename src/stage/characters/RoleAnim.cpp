/*
 * Holds a character object together: it finds or builds the parts under the object, caches
 * references to them, and passes placement, colour and picture setup on to them. Of is the way in,
 * since it adds the component when needed and makes sure the parts are resolved before anything
 * uses them. The Init functions give textures and arguments to the parts' frame animators and
 * register eyes and mouth with the role manager. Setters skip a picture that is not there, so an
 * incomplete character is still usable.
 */
#include "src/stage/characters/RoleAnim.h"

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/characters/RoleManager.h"

namespace avg {

namespace {

// One warning per run for a template without the character's parts.
bool& ShapeWarned() {
  static bool warned = false;
  // The static is initialized once, so the hook is registered a single time and clears the flag at
  // the end of each run.
  static const bool reset = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { warned = false; });
  (void)reset;
  return warned;
}

// Finds the part at `path` or makes it, and sets `made` when the object or one of its picture
// components had to be added; `made` is never cleared here, so one flag gathers the result of
// several calls.
engine::GameObject* Part(engine::GameObject& root, std::string_view path, bool picture, bool& made) {
  if (engine::GameObject* found = root.Find(path)) {
    if (picture && !found->GetComponent<engine::RawImage>()) {
      engine::RawImage* image = found->AddComponent<engine::RawImage>();
      if (image) image->SetRaycastTarget(false);
      made = true;
    }
    if (picture && !found->GetComponent<RawImageAnim>()) {
      found->AddComponent<RawImageAnim>();
      made = true;
    }
    found->MakeRect();
    return found;
  }
  const std::size_t slash = path.rfind('/');
  engine::GameObject* parent = slash == std::string_view::npos ? &root : root.Find(path.substr(0, slash));
  // Only the last segment of a path is created. For "bodyParent/body" the bodyParent object has to
  // exist already, or the result is null.
  if (!parent) return nullptr;
  engine::GameObject* obj = engine::GameObject::Create(path.substr(slash == std::string_view::npos ? 0 : slash + 1), parent);
  obj->MakeRect();
  obj->SetSizeDelta({0, 0});
  if (picture) {
    engine::RawImage* image = obj->AddComponent<engine::RawImage>();
    if (image) image->SetRaycastTarget(false);
    obj->AddComponent<RawImageAnim>();
  }
  made = true;
  return obj;
}

}  // namespace

// Gives null for a null object, so callers can pass on a lookup that found nothing and test only
// the result.
RoleAnim* RoleAnim::Of(engine::GameObject* obj) {
  if (!obj) return nullptr;
  RoleAnim* anim = obj->GetComponent<RoleAnim>();
  if (!anim) anim = obj->AddComponent<RoleAnim>();
  if (anim) anim->FindParts();
  return anim;
}

void RoleAnim::Awake() { FindParts(); }

void RoleAnim::OnCloned(const engine::CloneMap& map) {
  bodyAnim = map.Map(bodyAnim);
  eyeAnim = map.Map(eyeAnim);
  mouthAnim = map.Map(mouthAnim);
  bodyImg = map.Map(bodyImg);
  eyeImg = map.Map(eyeImg);
  mouthImg = map.Map(mouthImg);
  bodyParent = map.Map(bodyParent);
  eyeHoleRc = map.Map(eyeHoleRc);
  mouthHoleRc = map.Map(mouthHoleRc);
  // Makes the next FindParts look the parts up under the clone itself, whatever the mapping gave.
  m_found = false;
}

void RoleAnim::FindParts() {
  // Once per object: a part that went away since (never, for a pooled
  // character) would be found again on the next show.
  if (m_found && bodyAnim && eyeAnim && mouthAnim && bodyParent && eyeHoleRc && mouthHoleRc) return;
  engine::GameObject& root = Owner();
  root.MakeRect();
  bool made = false;
  // Holders come before the parts that may sit inside them, because Part cannot create a missing
  // parent.
  bodyParent = Part(root, kBodyParent, false, made);
  engine::GameObject* body = Part(root, kBody, true, made);
  eyeHoleRc = Part(root, kEyeHole, false, made);
  mouthHoleRc = Part(root, kMouthHole, false, made);
  engine::GameObject* eye = Part(root, kEye, true, made);
  engine::GameObject* mouth = Part(root, kMouth, true, made);
  bodyAnim = body ? body->GetComponent<RawImageAnim>() : nullptr;
  bodyImg = body ? body->GetComponent<engine::RawImage>() : nullptr;
  eyeAnim = eye ? eye->GetComponent<RawImageAnim>() : nullptr;
  eyeImg = eye ? eye->GetComponent<engine::RawImage>() : nullptr;
  mouthAnim = mouth ? mouth->GetComponent<RawImageAnim>() : nullptr;
  mouthImg = mouth ? mouth->GetComponent<engine::RawImage>() : nullptr;
  m_found = true;
  // A template that already has its full shape leaves `made` false and does not use up the run's
  // one warning.
  if (made && !ShapeWarned()) {
    ShapeWarned() = true;
    Log::Plain::Warning(engine::Format(
        "RoleAnim: the character object \"{0}\" lacked parts of its shape (bodyParent/body, eye, mouth); made them",
        root.Name()));
  }
}

// Gives -1 when there is no owner or no parent, which CreateUIImg in turn reads as "no fixed
// place".
int RoleAnim::IndexInLayer() const { return OwnerPtr() && Owner().Parent() ? Owner().SiblingIndex() : -1; }

// Puts the character under the layer's node and returns its place among the siblings. A mere
// change of emotion must not reorder characters, so it moves the object only when the layer
// differs or there is no parent yet; otherwise a negative index means on top and any other is the
// place to restore.
int RoleAnim::CreateUIImg(int layer, bool changeEmotion, int indexInLayer) {
  engine::GameObject& obj = Owner();
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  engine::GameObject* node = canvas ? canvas->GetLayer(layer) : nullptr;
  int index = indexInLayer;
  if (!node) {
    Log::Plain::Error(engine::Format("RoleAnim {0}: layer {1} has no node on the stage; the character stays where it is",
                                     obj.Name(), layer));
    // The character is not moved, so its present place is returned instead of the requested one;
    // the anchors are still set below.
    index = IndexInLayer();
  } else if (changeEmotion) {
    if (obj.Parent() && obj.Parent() != node) {
      obj.SetParent(node, false);
      obj.SetAsLastSibling();
    }
    // On the same layer the character keeps its place; the record says where
    // it is, so a loaded save draws it in the same order.
    index = IndexInLayer();
    if (!obj.Parent()) {
      obj.SetParent(node, false);
      obj.SetAsLastSibling();
      index = IndexInLayer();
    }
  } else if (indexInLayer < 0) {
    obj.SetParent(node, false);
    obj.SetAsLastSibling();
    index = IndexInLayer();
  } else {
    obj.SetParent(node, false);
    obj.SetSiblingIndex(indexInLayer);
  }
  // Both anchors go to the parent's (0, 0) corner in every case, so positions are measured from
  // one point whichever layer the character came from.
  obj.SetAnchorMin({0, 0});
  obj.SetAnchorMax({0, 0});
  return index;
}

// With `append` the values are offsets: a character at x 10 given x 5 ends at 15, without it at 5.
void RoleAnim::ChangeRolePos(float x, float y, float z, bool append) {
  engine::GameObject& obj = Owner();
  if (append) {
    const engine::Vec3 p = obj.LocalPosition();
    obj.SetLocalPosition({p.x + x, p.y + y, p.z + z});
  } else {
    obj.SetLocalPosition({x, y, z});
  }
}

void RoleAnim::ChangeRoleScale(float x, float y, float z) { Owner().SetLocalScale({x, y, z}); }

// Gives all three pictures the same alpha, whatever `c` carries in its own.
void RoleAnim::ChangeRoleColor(engine::Color c, float alpha) {
  const engine::Color to{c.r, c.g, c.b, alpha};
  for (engine::RawImage* image : {bodyImg.Get(), eyeImg.Get(), mouthImg.Get()})
    if (image) image->SetColor(to);
}

// Tints without touching transparency: each picture keeps its own alpha, so a fade in progress is
// not undone.
void RoleAnim::ChangeRoleColor(engine::Color c) {
  for (engine::RawImage* image : {bodyImg.Get(), eyeImg.Get(), mouthImg.Get()})
    if (image) image->SetColor({c.r, c.g, c.b, image->Alpha()});
}

// The body speaks for all three pictures; white is the answer when there is no body.
engine::Color RoleAnim::GetRoleColor() const {
  return bodyImg ? bodyImg->GetColor() : engine::Color::White();
}

// Like its eye and mouth counterparts this also resets the tint to white, so a colour set earlier
// by ChangeRoleColor is lost.
void RoleAnim::ChangeBodyAlpha(float a) {
  if (bodyImg) bodyImg->SetColor({1, 1, 1, a});
}
void RoleAnim::ChangeEyeAlpha(float a) {
  if (eyeImg) eyeImg->SetColor({1, 1, 1, a});
}
void RoleAnim::ChangeMouthAlpha(float a) {
  if (mouthImg) mouthImg->SetColor({1, 1, 1, a});
}

void RoleAnim::InitBodyState(std::shared_ptr<engine::Texture> texture, std::string_view args) {
  InitAnimState("body", std::move(texture), args);
}
void RoleAnim::InitEyeState(std::shared_ptr<engine::Texture> texture, std::string_view args) {
  InitAnimState("eye", std::move(texture), args);
}
void RoleAnim::InitMouthState(std::shared_ptr<engine::Texture> texture, std::string_view args) {
  InitAnimState("mouth", std::move(texture), args);
}

void RoleAnim::InitAnimState(std::string_view name, std::shared_ptr<engine::Texture> texture, std::string_view args) {
  RawImageAnim* anim = nullptr;
  if (name == "body") {
    anim = bodyAnim.Get();
  } else if (name == "eye" || name == "mouth") {
    anim = name == "eye" ? eyeAnim.Get() : mouthAnim.Get();
    // The character model keeps them for blinking and lip-sync.
    if (anim) {
      // The key is built from m_roleName, so the name has to be set before the eye or mouth is set
      // up: a role "A" registers "A_eye" and "A_mouth". The body is not registered.
      if (RoleManager* roles = GameRegistry::Get<RoleManager>())
        roles->AddAnim(m_roleName + (name == "eye" ? "_eye" : "_mouth"), anim);
    }
  } else {
    Log::Plain::Error(engine::Format("RoleAnim {0}: \"{1}\" names no part (body, eye, mouth)", Owner().Name(), name));
    return;
  }
  if (!anim) {
    Log::Plain::Error(engine::Format("RoleAnim {0}: the {1} has no frame animator", Owner().Name(), name));
    return;
  }
  anim->Init(std::move(texture), args);
}

void RoleAnim::InitBodyParentState(float width, float height) {
  engine::GameObject* parent = bodyParent.Get();
  if (!parent) return;
  parent->SetRectSize({width, height});
  parent->SetAnchoredPosition({0, 0});
}

// Trims the hole as RawImageAnim trims eye and mouth frames: two edges off the width, one off the
// height. A 100 by 50 hole with edge 4 becomes 92 by 46 and moves by 2, up or down by the sign of
// `lift`. If either size is zero the hole collapses to nothing.
void RoleAnim::SetHole(engine::GameObject* hole, float x, float y, float width, float height, float edge, float lift) {
  if (!hole) return;
  if (width != 0 && height != 0)
    hole->SetRectSize({width - 2 * edge, height - edge});
  else
    hole->SetRectSize({0, 0});
  hole->SetAnchoredPosition({x, y + lift * edge * 0.5f});
}

// Eyes shift down by half an edge and mouths, below, shift up, the same directions RawImageAnim
// uses for its pictures.
void RoleAnim::InitEyeHoleState(float x, float y, float width, float height, float edge) {
  SetHole(eyeHoleRc.Get(), x, y, width, height, edge, -1);
}

void RoleAnim::InitMouthHoleState(float x, float y, float width, float height, float edge) {
  SetHole(mouthHoleRc.Get(), x, y, width, height, edge, 1);
}

}  // namespace avg
