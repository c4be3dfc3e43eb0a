// libFuzzer entry: a saved object tree (the form templates the interface
// loads). Unreadable JSON is a logged, failed load; objects and components
// that cannot be made are logged and left out. The prototypes are copied
// into the scene once (the copies wake up), then destroyed.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "engine/canvas/Template.h"
#include "engine/core/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  avgfuzz::SharedRuntime();
  std::unique_ptr<engine::Template> tpl = engine::Template::Load(avgfuzz::Text(data, size), {}, "fuzz");
  if (!tpl) return 0;
  for (engine::GameObject* copy : tpl->InstantiateAll()) engine::GameObject::DestroyImmediate(copy);
  return 0;
}
