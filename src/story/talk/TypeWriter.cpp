/*
 * Types rich text over time in two independent ways. TextTyping derives the visible count from
 * elapsed time over a fixed duration; its owner calls Start once, then Advance each frame until
 * the end or a Complete. TypeWriter is a component that Update drives, adding characters as banked
 * frame time pays for them. Both clear their running state before calling the completion, so that
 * callback may start the next text.
 */
#include "src/story/talk/TypeWriter.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/RichText.h"
#include "engine/canvas/Text.h"
#include "engine/core/Runtime.h"
#include "src/core/Log.h"
#include "src/story/runner/AVGSpeedModeSystem.h"

namespace avg {

bool TextTyping::Start(engine::Text* target, std::string markup, float duration, std::function<void()> onComplete) {
  m_target = target;
  m_markup = std::move(markup);
  m_total = engine::RichTextVisibleLength(m_markup);
  m_elapsed = 0;
  m_duration = duration;
  m_onComplete = std::move(onComplete);
  if (m_total == 0 || !(duration > 0)) {
    // Nothing to type (an empty text would otherwise divide by its length):
    // the text is shown whole now.
    m_playing = false;
    // The counts still describe a fully shown text. The callback is dropped unrun, so a caller
    // that needs a completion acts on the false result.
    m_visible = m_total;
    if (engine::Text* text = m_target.Get()) text->SetText(m_markup);
    m_onComplete = nullptr;
    return false;
  }
  m_playing = true;
  // An impossible count makes Show(0) differ from the stored one. Otherwise, with 0 left from
  // before, Show would return early and the target would keep its old text.
  m_visible = static_cast<std::size_t>(-1);
  Show(0);
  return true;
}

void TextTyping::Advance(float deltaTime) {
  if (!m_playing) return;
  m_elapsed += deltaTime;
  if (m_elapsed >= m_duration) {
    Complete();
    return;
  }
  // Linear: characters appear evenly over the duration.
  const auto visible = static_cast<std::size_t>(static_cast<double>(m_elapsed) / m_duration * m_total);
  // With 10 characters over 2 seconds, 0.5 seconds gives 2.5, cut to 2. The cap keeps rounding
  // from passing the total.
  Show(std::min(visible, m_total));
}

void TextTyping::Complete() {
  if (!m_playing) return;
  m_playing = false;
  m_elapsed = m_duration;
  Show(m_total);
  // The callback may start the next run: take it first.
  std::function<void()> done = std::move(m_onComplete);
  m_onComplete = nullptr;
  if (done) done();
}

void TextTyping::Kill() {
  m_playing = false;
  m_onComplete = nullptr;
}

void TextTyping::Show(std::size_t visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  engine::Text* text = m_target.Get();
  if (!text) return;
  text->SetText(visible >= m_total ? m_markup : engine::RichTextVisiblePrefix(m_markup, visible));
}

// ---- TypeWriter

void TypeWriter::Awake() { s_instance = this; }

// A newer typist may already have taken the instance, so only the current holder clears it.
void TypeWriter::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

void TypeWriter::Update() { Step(engine::Time::DeltaTime()); }

void TypeWriter::StartText(const std::string& str, engine::Text* text, std::function<void()> handler) {
  if (!text) {
    Log::Error("[TypeWriter] textComp is NULL");
    return;
  }
  textComp = text;
  onCompleteEvent = std::move(handler);
  m_full = str;
  m_total = engine::RichTextVisibleLength(m_full);
  m_index = 0;
  tempTime = 0;
  // Needs m_total set above, as the time is divided by it: 2 seconds over 20 characters give 0.1
  // each.
  ChangeSpeed();
  if (charSpeed < 0 || m_total == 0) {
    text->SetText(m_full);
    Reset();
    return;
  }
  text->SetText("");
  isFinish = false;
}

void TypeWriter::ChangeSpeed() {
  const AVGSpeedModeSystem* modes = CurrentSpeedModeSystem();
  const float total = modes ? modes->GetCurSpeedValue() : 0;
  // The typing time spread over the characters; no time (an empty text,
  // or no speed system) shows the text at once.
  charSpeed = total > 0 && m_total > 0 ? total / static_cast<float>(m_total) : -1;
}

void TypeWriter::Step(float deltaTime) {
  if (isFinish) return;
  engine::Text* text = textComp.Get();
  if (!text) {
    // The target is gone, but the handler still runs, so whoever waits for the text goes on.
    Reset();
    return;
  }
  // A negative charSpeed, as ChangeSpeed may set in mid-run, falls through and shows the rest at
  // once.
  if (m_index < m_total && charSpeed >= 0) {
    tempTime += deltaTime;
    const std::size_t before = m_index;
    // A long frame shows every character it covered, then lays out once.
    while (m_index < m_total && tempTime >= charSpeed) {
      // The remainder carries over: at 0.1 per character, 0.25 shows two and keeps 0.05.
      tempTime -= charSpeed;
      ++m_index;
      if (charSpeed <= 0) m_index = m_total;
    }
    if (m_index != before) text->SetText(engine::RichTextVisiblePrefix(m_full, m_index));
    if (m_index < m_total) return;
  }
  text->SetText(m_full);
  Reset();
}

void TypeWriter::SkipTypeText() {
  if (engine::Text* text = textComp.Get()) text->SetText(m_full);
  Reset();
}

// Ends the run without touching the shown text. The handler is moved out first, so it runs at most
// once.
void TypeWriter::Reset() {
  isFinish = true;
  m_index = 0;
  m_total = 0;
  tempTime = 0;
  std::function<void()> done = std::move(onCompleteEvent);
  onCompleteEvent = nullptr;
  if (done) done();
}

}  // namespace avg
