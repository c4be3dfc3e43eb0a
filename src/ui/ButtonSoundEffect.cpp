#include "src/ui/ButtonSoundEffect.h"

#include <cstdint>

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "src/core/NumberText.h"
#include "src/core/GameRegistry.h"
#include "src/sound/SoundManager.h"

namespace avg {

void ButtonSoundEffect::LoadFields(const engine::TemplateFields& fields) {
  soundid = fields.String("soundid");
}

void ButtonSoundEffect::Start() {
  engine::Button* btn = Owner().GetComponent<engine::Button>();
  m_btn = engine::Ref<engine::Button>(btn);
  if (!btn) return;
  engine::Ref<ButtonSoundEffect> self(this);
  btn->OnClick().AddListener([self] {
    if (ButtonSoundEffect* s = self.Get()) s->OnClick();
  });
}

void ButtonSoundEffect::OnClick() {
  // The handler may close and unload the form, and this component with it,
  // so everything the sound needs is read first.
  const std::optional<std::uint32_t> id = ParseNumber<std::uint32_t>(soundid);
  if (m_ClickEvent) {
    std::function<void()> handle = m_ClickEvent;
    handle();
  }
  if (!id) return;
  if (SoundManager* sound = GameRegistry::Get<SoundManager>()) sound->PlaySound(ENUM_SOUNDTYPE::effect, *id);
}

}  // namespace avg
