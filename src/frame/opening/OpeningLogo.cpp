#include "src/frame/opening/OpeningLogo.h"

#include <algorithm>

#include "engine/canvas/SpriteRenderer.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/Log.h"

namespace avg {

OpeningLogo::OpeningLogo() : m_index(-1), m_curTime(-1), m_totalTime(4), m_startTime(0.2f), isPause(true) {}

void OpeningLogo::LoadFields(const engine::TemplateFields& fields) {
  LogoList = fields.GetSprites("LogoList");
  LogoSprite = fields.ComponentRef<engine::SpriteRenderer>("LogoSprite");
}

void OpeningLogo::OnCloned(const engine::CloneMap& map) { LogoSprite = map.Map(LogoSprite); }

void OpeningLogo::StartOpen(std::function<void()> callback) {
  isPause = false;
  if (callback) m_completeEvent = std::move(callback);
}

void OpeningLogo::ResetLogo() { m_curTime = -1; }

void OpeningLogo::SetAlpha(float alpha) {
  engine::SpriteRenderer* renderer = LogoSprite.Get();
  if (!renderer) return;
  engine::Color c = m_c;
  c.a = std::clamp(alpha, 0.0f, 1.0f);
  renderer->SetColor(c);
}

void OpeningLogo::Update() {
  if (isPause) return;
  if (m_curTime > 0) {
    m_curTime -= engine::Runtime::Instance().DeltaTime();
    // Both fades follow the time since this picture began, so every picture
    // fades, not only the first.
    const float shown = m_totalTime - m_curTime;
    SetAlpha(shown - m_startTime);
    if (m_curTime < 1) SetAlpha(1 - (shown - (m_totalTime - 1)));
    return;
  }
  ++m_index;
  engine::SpriteRenderer* renderer = LogoSprite.Get();
  if (!renderer && !m_warnedNoRenderer) {
    m_warnedNoRenderer = true;
    Log::Plain::Error(engine::Format("[OpeningLogo] {0} has no sprite renderer: the logos run unseen", Owner().Name()));
  }
  if (renderer) {
    m_c = renderer->GetColor();
    SetAlpha(0);
  }
  if (m_index >= 0 && static_cast<std::size_t>(m_index) < LogoList.size()) {
    if (renderer) renderer->SetSprite(LogoList[m_index]);
    m_curTime = m_totalTime;
    return;
  }
  // The callback may load the next scene and so end this component: it runs
  // from a copy, and the pause is set only on a component still alive.
  engine::Ref<OpeningLogo> self(this);
  if (std::function<void()> complete = m_completeEvent) complete();
  if (self.Get()) isPause = true;
}

}  // namespace avg
