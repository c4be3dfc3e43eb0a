#pragma once
// Character-by-character typing of a line of rich text.
//
// TextTyping is the typing run the talk window and the typing component
// hold: the visible prefix of the markup grows over a duration, tags kept
// whole. The target text is set (and so laid out again) only on the frames
// the number of visible characters changes, never per character per frame.
//
// TypeWriter is the scene typist for text forms outside the talk window:
// it appends one character every charSpeed seconds.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace avg {

class TextTyping {
 public:
  // Starts typing `markup` into `target` (may be none) over `duration`
  // seconds. An empty text or no duration completes at once: the result
  // is false and `onComplete` is not run.
  bool Start(engine::Text* target, std::string markup, float duration, std::function<void()> onComplete = {});
  // Advances by the frame time; runs the completion when the last
  // character appears.
  void Advance(float deltaTime);
  // Shows the whole text and runs the completion, when still playing.
  void Complete();
  // Forgets the run without showing more or running the completion.
  void Kill();

  bool IsPlaying() const { return m_playing; }
  float Left() const { return m_playing ? m_duration - m_elapsed : 0; }
  std::size_t VisibleCount() const { return m_visible; }
  std::size_t TotalCount() const { return m_total; }

 private:
  void Show(std::size_t visible);

  engine::Ref<engine::Text> m_target;
  std::string m_markup;
  std::function<void()> m_onComplete;
  float m_duration = 0;
  float m_elapsed = 0;
  std::size_t m_total = 0;
  std::size_t m_visible = 0;
  bool m_playing = false;
};

class TypeWriter : public engine::Component {
 public:
  static TypeWriter* Instance() { return s_instance; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Types `str` into `text`; `handler` runs once when it is all shown.
  void StartText(const std::string& str, engine::Text* text, std::function<void()> handler);
  // Seconds per character from the typing time of the text length last
  // given to the speed system. An empty text has no time per character:
  // it is shown at once.
  void ChangeSpeed();
  void SkipTypeText();
  void Reset();
  void SetAcquireTextSpeedEvent(std::function<float()> handler) { onAcquireTextSpeedEvent = std::move(handler); }
  // Advances by an explicit frame time (Update uses the scaled frame time).
  void Step(float deltaTime);

  bool isFinish = true;
  float charSpeed = 1;

 private:
  static inline TypeWriter* s_instance = nullptr;
  engine::Ref<engine::Text> textComp;
  std::string m_full;
  std::size_t m_total = 0;
  std::size_t m_index = 0;
  float tempTime = 0;
  std::function<void()> onCompleteEvent;
  std::function<float()> onAcquireTextSpeedEvent;
};

}  // namespace avg
