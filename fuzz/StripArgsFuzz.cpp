// libFuzzer entry: a frame-strip animator's argument texts, as character
// records and story scripts hand them over. The input is split at its first
// newline into the set-up text (Init) and a later text (Execute); both may
// be anything. The animator must then step a few seconds, lip-sync
// included, with its frame inside the strip and its texture window finite,
// and nothing may throw.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "src/stage/characters/RawImageAnim.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  avgfuzz::SharedRuntime();
  const std::string_view text = avgfuzz::Text(data, size);
  const std::size_t cut = text.find('\n');
  const std::string_view first = text.substr(0, cut);
  const std::string_view later = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
  static const auto texture = std::make_shared<engine::Texture>(64, 32);
  for (const char* name : {"eye", "mouth", "body"}) {
    engine::GameObject* obj = engine::GameObject::Create(name);
    obj->AddComponent<engine::RawImage>();
    avg::RawImageAnim* anim = obj->AddComponent<avg::RawImageAnim>();
    anim->SetSeed(1);
    anim->Init(texture, first);
    anim->Execute(later);
    for (int i = 0; i < 90; ++i) {
      if (i == 30) anim->activeMouth(0.1f, 8);
      anim->Step(1.0f / 30);
      const int idx = anim->CurIdx();
      if (idx >= anim->Frames() || idx < -1) std::abort();
    }
    const engine::Rect r = anim->CurRc();
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) std::abort();
    engine::GameObject::DestroyImmediate(obj);
  }
  return 0;
}
