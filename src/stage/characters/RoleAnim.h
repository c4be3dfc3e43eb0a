#pragma once
// The component on a character's scene object (a pooled copy of the role
// template). It finds the object's parts by path once and offers what the
// show-character command lays a character out with: hang it under its
// layer node, place, scale, tint and fade it, and set up the body, eye and
// mouth strips and the holes in the body behind the eyes and mouth.
//
// Parts, by path from the object (the object itself has a rect):
//   "bodyParent"             rect sized to the body picture
//   "bodyParent/body"        raw image + RawImageAnim: the body
//   "bodyParent/eyehole"     rect: the hole behind the eyes
//   "bodyParent/mouthhole"   rect: the hole behind the mouth
//   "eye"                    raw image + RawImageAnim: the eye strip
//   "mouth"                  raw image + RawImageAnim: the mouth strip
// The animators tell eye and mouth apart by these object names. A template
// that lacks parts gets them made (logged once per run), so a bare pool
// object still shows a character.
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/RawImage.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "src/stage/characters/RawImageAnim.h"

namespace avg {

class RoleAnim : public engine::Component {
 public:
  // The part paths, for templates and tests.
  static constexpr std::string_view kBodyParent = "bodyParent";
  static constexpr std::string_view kBody = "bodyParent/body";
  static constexpr std::string_view kEyeHole = "bodyParent/eyehole";
  static constexpr std::string_view kMouthHole = "bodyParent/mouthhole";
  static constexpr std::string_view kEye = "eye";
  static constexpr std::string_view kMouth = "mouth";

  // The component of a character object, added (with any missing part) when
  // the object has none; null for a null object.
  static RoleAnim* Of(engine::GameObject* obj);

  // Finds the parts (making the missing ones).
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;

  // Hangs the object under the node of `layer` and anchors it at the
  // layer's lower-left corner; returns the sibling index to record.
  //  - An expression change (`changeEmotion`) moves the object only when
  //    the layer differs from its current parent: it becomes the last
  //    child there. On the same layer it stays where it is, and the index
  //    returned is its actual place (so a loaded save draws it in the same
  //    order), not the one the request carried.
  //  - A show with `indexInLayer` -1 makes it the last child and returns
  //    that index; any other index puts it at that sibling index (clamped
  //    to the children there) and returns the index asked for, so records
  //    replayed one after another rebuild their order.
  // A layer value without a node is logged and leaves the object where it is.
  int CreateUIImg(int layer, bool changeEmotion, int indexInLayer);
  // The object's sibling index under its parent now (-1 without a parent).
  int IndexInLayer() const;

  // With `append`, adds (x, y, z) to the local position; else sets it.
  void ChangeRolePos(float x, float y, float z, bool append = false);
  void ChangeRoleScale(float x, float y, float z);
  // Body, eye and mouth to (c.r, c.g, c.b, alpha); c's alpha is not used.
  void ChangeRoleColor(engine::Color c, float alpha);
  // Body, eye and mouth get c's red, green and blue and keep their alpha.
  void ChangeRoleColor(engine::Color c);
  // The body's colour (white without a body).
  engine::Color GetRoleColor() const;
  // One picture to white with alpha a.
  void ChangeBodyAlpha(float a);
  void ChangeEyeAlpha(float a);
  void ChangeMouthAlpha(float a);

  void InitBodyState(std::shared_ptr<engine::Texture> texture, std::string_view args);
  void InitEyeState(std::shared_ptr<engine::Texture> texture, std::string_view args);
  void InitMouthState(std::shared_ptr<engine::Texture> texture, std::string_view args);
  // "body", "eye" or "mouth": Init of that animator; the eye and mouth
  // animators are registered with the character model as RoleName + "_eye"
  // and RoleName + "_mouth" (for blinking and lip-sync). Any other name is
  // logged and does nothing.
  void InitAnimState(std::string_view name, std::shared_ptr<engine::Texture> texture, std::string_view args);
  // "bodyParent" to (width, height) at anchored position (0, 0).
  void InitBodyParentState(float width, float height);
  // A hole of (width - 2 edge, height - edge), or zero when width or height
  // is 0; the eye hole at (x, y - edge / 2), the mouth hole at (x, y + edge / 2).
  void InitEyeHoleState(float x, float y, float width, float height, float edge);
  void InitMouthHoleState(float x, float y, float width, float height, float edge);

  // The character's voice name; it prefixes the animator keys.
  const std::string& RoleName() const { return m_roleName; }
  void SetRoleName(std::string_view name) { m_roleName = std::string(name); }

  engine::GameObject* RectTransf() const { return OwnerPtr(); }
  RawImageAnim* BodyAnim() const { return bodyAnim.Get(); }
  RawImageAnim* EyeAnim() const { return eyeAnim.Get(); }
  RawImageAnim* MouthAnim() const { return mouthAnim.Get(); }
  engine::RawImage* BodyImg() const { return bodyImg.Get(); }
  engine::RawImage* EyeImg() const { return eyeImg.Get(); }
  engine::RawImage* MouthImg() const { return mouthImg.Get(); }
  engine::GameObject* BodyParent() const { return bodyParent.Get(); }
  engine::GameObject* EyeHoleRc() const { return eyeHoleRc.Get(); }
  engine::GameObject* MouthHoleRc() const { return mouthHoleRc.Get(); }

 private:
  void FindParts();
  static void SetHole(engine::GameObject* hole, float x, float y, float width, float height, float edge, float lift);

  engine::Ref<RawImageAnim> bodyAnim, eyeAnim, mouthAnim;
  engine::Ref<engine::RawImage> bodyImg, eyeImg, mouthImg;
  engine::Ref<engine::GameObject> bodyParent, eyeHoleRc, mouthHoleRc;
  std::string m_roleName;
  bool m_found = false;
};

}  // namespace avg
