#pragma once
// The novel page: three line slots (top, middle, bottom) and a full-page
// tap area. Each line types into its slot at the text speed in every
// advance mode; the page holds only the last line's typing, so a tap while
// it types finishes that one, and any other tap counts every waiting line
// through the novel system. Every element is optional, so a page without a
// template (the tests' plain form) still types and counts its lines.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "src/story/talk/TypeWriter.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace avg {

struct NovelViewModel;

class UINovel : public BaseUIForm {
 public:
  static constexpr std::int32_t kSlots = 3;

  bool isOpenMask() const override { return false; }
  bool isAutoClear() const override { return true; }
  void Collect() override;
  void Display() override;
  void Redisplay() override;
  void Hiding() override;

  void RefreshView(const NovelViewModel& page);
  // The page tap.
  void OnTweenComplete();
  // Advances the typing of every slot by the scaled frame time.
  void Tick(float deltaTime);
  void ClearSlots();

  // What a slot shows (the whole line, also while it types).
  const std::string& SlotContent(std::int32_t slot) const { return m_content[slot]; }
  bool IsTyping(std::int32_t slot) const { return m_typing[slot].IsPlaying(); }
  // Whether the last line's typing still plays.
  bool IsLastTyping() const { return m_last >= 0 && m_typing[m_last].IsPlaying(); }

  engine::Ref<engine::Text> TopText, MiddleText, BottomText;
  std::array<engine::Ref<engine::Text>, kSlots> TextList;
  engine::Ref<engine::Button> BtnMask;

 private:
  std::array<TextTyping, kSlots> m_typing;
  std::array<std::string, kSlots> m_content;
  std::int32_t m_last = -1;  // the slot of the last typing, -1 none yet
};

}  // namespace avg
