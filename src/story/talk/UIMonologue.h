#pragma once
// The monologue form: one text shown whole at the bottom of the screen and
// a full-screen tap area. A tap while the text is not yet all shown only
// finishes it; the next tap runs the completion handler its opener set.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace avg {

struct MonologueViewModel;

class UIMonologue : public BaseUIForm {
 public:
  void Collect() override;
  void Display() override;
  void Redisplay() override;

  void RefreshView(const MonologueViewModel& page);
  void SetCompleteHandler(std::function<void()> handler) { CompleteHanlder = std::move(handler); }
  // The tap.
  void OnMaskClick();
  // The text is all shown.
  void OnTextPlayComplete() { isPlayComplete = true; }

  const std::string& ShownText() const { return m_text; }
  bool IsPlayComplete() const { return isPlayComplete; }

  engine::Ref<engine::Text> MsgText;
  engine::Ref<engine::Button> BtnClick;

 private:
  bool isPlayComplete = false;
  std::function<void()> CompleteHanlder;
  std::string m_text;
};

}  // namespace avg
