#pragma once
// The talk window: shows one line, types it over the typing time of the
// text speed and turns taps into "finish the typing" or "complete the
// line". It keeps no story state: typing end and taps go to the talk
// system. The layouts, the name plate and the character-by-character
// typist are the window's own work still to come; for now the whole text is
// set at once and the typing time alone decides when it counts as shown.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace avg {

struct TalkViewModel;

class UITalk : public BaseUIForm {
 public:
  bool isOpenMask() const override { return false; }
  bool isAutoClear() const override { return true; }
  void Collect() override;
  void Display() override;
  void Redisplay() override;

  // Shows a page: a clearing page empties the texts; a line is shown whole
  // at once before a choice and in the skip modes, otherwise it types.
  void RefreshView(const TalkViewModel& page);
  void ClearView();
  // Advances the typing by the scaled frame time.
  void Tick(float deltaTime);
  // A short tap on the window: finishes the typing, or completes the line.
  void OnTap();

  bool IsTyping() const { return m_typing; }
  float TypingLeft() const { return m_typingLeft; }
  const std::string& ShownName() const { return m_name; }
  const std::string& ShownContent() const { return m_content; }
  // The layout shown: a type without a panel of its own shows as Normal.
  std::int32_t Layout() const { return m_layout; }

  engine::Ref<engine::Button> m_BtnClick;
  engine::Ref<engine::Text> m_TextName;
  engine::Ref<engine::Text> m_TextContent;

 private:
  void OnTextTweenComplete();
  void SetTexts();

  std::string m_name;
  std::string m_content;
  std::int32_t m_layout = 1;
  bool m_typing = false;
  float m_typingLeft = 0;
};

}  // namespace avg
