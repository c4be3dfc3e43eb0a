#pragma once
// The current text type: where Helper.ShowText sends a line (the talk
// window, the novel page or nowhere). Changed by the commands that open and
// close the talk window and novel mode, as the script creates them.
#include <cstdint>

namespace avg {

enum class TextType : std::int32_t { None = 0, Talk = 1, Novel = 2 };

class TextManager {
 public:
  TextType GetTextType() const { return m_CurTextType; }
  void SetTextType(TextType type) { m_CurTextType = type; }

 private:
  TextType m_CurTextType = TextType::None;
};

}  // namespace avg
