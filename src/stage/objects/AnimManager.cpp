/*
 * Makes animated pictures and keeps them findable by name, so that a later script line can address
 * one. Create enters the animator, Execute looks it up through Get, and both use the one static
 * table. The table does not own the animators: a destroyed one leaves an entry that Get answers
 * with null, until the entry is replaced, removed or cleared.
 */
#include "src/stage/objects/AnimManager.h"

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "src/stage/characters/RawImageAnim.h"
#include "src/stage/objects/ObjectManager.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

std::map<std::string, engine::Ref<RawImageAnim>, std::less<>>& AnimManager::dict() {
  // Built on first use, so it is ready whichever code calls first.
  static std::map<std::string, engine::Ref<RawImageAnim>, std::less<>> registry;
  return registry;
}

engine::RawImage* AnimManager::Create(std::shared_ptr<engine::Texture> tex, std::string_view arguments,
                                      engine::GameObject* parent) {
  engine::RawImage* img = ObjectManager::CreateImage(tex, arguments, parent, nullptr);
  if (!img) return nullptr;
  engine::GameObject& obj = img->Owner();
  RawImageAnim* anim = obj.GetComponent<RawImageAnim>();
  // An animator already on the object is reused and set up again, which avoids a second one on the
  // same picture.
  if (!anim) anim = obj.AddComponent<RawImageAnim>();
  anim->Init(tex, arguments);
  Add(obj.Name(), anim);
  return img;
}

void AnimManager::Execute(std::string_view args) {
  const auto sd = AVGUtils::str2dict(args);
  auto name = sd.find("name");
  if (name == sd.end()) return;
  // The animator gets the full text and not the parsed pairs, so it reads its own arguments from
  // it.
  if (RawImageAnim* anim = Get(name->second)) anim->Execute(args);
}

void AnimManager::Uninit() { dict().clear(); }

void AnimManager::Add(std::string_view name, RawImageAnim* anim) {
  dict().insert_or_assign(std::string(name), engine::Ref<RawImageAnim>(anim));
}

RawImageAnim* AnimManager::Get(std::string_view name) {
  auto it = dict().find(name);
  return it == dict().end() ? nullptr : it->second.Get();
}

void AnimManager::Remove(std::string_view name) {
  if (auto it = dict().find(name); it != dict().end()) dict().erase(it);
}

}  // namespace avg
