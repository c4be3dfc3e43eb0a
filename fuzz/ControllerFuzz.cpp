// libFuzzer entry: an animator controller entry ("<name>.controller.json")
// through the controller kind's loader, then played as a template's
// animator plays it: on an object whose tree has every path its curves
// name (each with an image and, every other one, a canvas group), its
// sprite keys found in the fixture's atlas, for two seconds of frames with
// every parameter changed midway and every state played once. Malformed
// controllers are logged, failed loads; what loads plays without a fault,
// its state always one of its own, its times finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "AssetEntryFuzz.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AnimatorControllerData.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"

namespace {

constexpr double kFrame = 1.0 / 30;

// The objects along a slash path below `root`, made where missing.
void MakePath(engine::GameObject* root, std::string_view path, int& count) {
  engine::GameObject* at = root;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    engine::GameObject* next = name.empty() ? at : at->FindChild(name);
    if (!next) {
      next = engine::GameObject::Create(name, at);
      next->AddComponent<engine::Image>();
      if (++count % 2 == 0) next->AddComponent<engine::CanvasGroup>();
    }
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
}

void CheckState(const engine::Animator& animator, const engine::AnimatorControllerData& controller) {
  const engine::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
  if (!info.name.empty() && !controller.FindState(info.name)) std::abort();
  if (!std::isfinite(info.normalizedTime) || !std::isfinite(info.length)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Runtime& runtime = avgfuzz::SharedRuntime();
  static const bool registered = [] {
    engine::RegisterAnimComponents();
    return true;
  }();
  (void)registered;
  engine::Asset* asset = avgfuzz::LoadEntry(data, size, "title.controller.json");
  if (!asset) return 0;
  auto controller = asset->Get<engine::AnimatorControllerData>();
  if (!controller) std::abort();

  engine::GameObject* root = engine::GameObject::Create("Anim");
  root->AddComponent<engine::Image>();
  int made = 0;
  std::set<std::string> paths;
  for (const auto& state : controller->states)
    for (const auto& curve : state.clip.curves) paths.insert(curve.path);
  for (const std::string& path : paths) MakePath(root, path, made);

  auto* animator = root->AddComponent<engine::Animator>();
  const avgfuzz::EntryFixture& fixture = avgfuzz::EntryFixture::Get();
  animator->SetSpriteResolver([&fixture](const engine::AssetRef& ref) -> std::shared_ptr<engine::Sprite> {
    if (auto atlas = fixture.atlas->Get<engine::SpriteAtlas>(); atlas && !ref.sprite.empty())
      return atlas->GetSprite(ref.sprite);
    return fixture.picture->Get<engine::Sprite>();
  });
  animator->SetController(controller);
  for (int frame = 0; frame < 60; ++frame) {
    if (frame == 20) {
      for (const auto& p : controller->parameters) {
        using T = engine::AnimatorParameter::Type;
        switch (p.type) {
          case T::Float: animator->SetFloat(p.name, p.defaultValue + 1); break;
          case T::Int: animator->SetInteger(p.name, static_cast<int>(p.defaultValue == 0)); break;
          case T::Bool: animator->SetBool(p.name, p.defaultValue == 0); break;
          case T::Trigger: animator->SetTrigger(p.name); break;
        }
      }
    }
    if (frame >= 30 && frame - 30 < static_cast<int>(controller->states.size()))
      animator->Play(controller->states[static_cast<std::size_t>(frame - 30)].name, 0.5f);
    runtime.Step(kFrame);
    if (engine::Animator* still = root->GetComponent<engine::Animator>()) CheckState(*still, *controller);
  }
  engine::GameObject::DestroyImmediate(root);
  engine::Asset::Destroy(asset);
  return 0;
}
