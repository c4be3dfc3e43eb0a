#pragma once
// Typing components for text forms outside the talk window.
//
// TypeTextComponent types a text into the text element on its own object,
// linearly over the typing time the speed system gives for the text length
// last set there.
//
// UITextBase is the base of forms whose mask click first finishes the
// typist's text and then hands over to the form's completion handler.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/story/talk/TypeWriter.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Text;
}

namespace avg {

class TypeTextComponent : public engine::Component {
 public:
  using OnComplete = std::function<void()>;

  void Awake() override { Init(); }
  void Update() override;
  void Init();
  // Starts typing and returns its duration; while a typing runs nothing
  // changes and the result is 0. An empty text is shown at once.
  float SetText(const std::string& text);
  void SkipTypeText() { m_typing.Complete(); }
  bool IsSkippable() const { return m_typing.IsPlaying(); }
  void SetOnComplete(OnComplete callback) { _onCompleteCallback = std::move(callback); }
  void Step(float deltaTime) { m_typing.Advance(deltaTime); }

  engine::Ref<engine::Text> label;

 private:
  OnComplete _onCompleteCallback;
  TextTyping m_typing;
};

class UITextBase : public BaseUIForm {
 public:
  void SetCompleteHandler(std::function<void()> handler) { CompleteHanlder = std::move(handler); }
  virtual void OnMaskClick();
  virtual void OnTextPlayComplete() { isPlayComplete = true; }

  bool isPlayComplete = false;

 private:
  std::function<void()> CompleteHanlder;
};

}  // namespace avg
