#pragma once
// Types words into a named text object and waits for a tap: "name" (the
// text object), "content", "speed" (text units a second; else the older
// preferences' typing speed), "rich" (default true), "imme" ("true": done at
// once). A tap while typing shows the whole text; the next completes the
// command (in automatic mode the click mask taps by itself). A name that
// finds no text object is logged and the command completes.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/tween/Tween.h"
#include "src/story/runner/ActionBase.h"

namespace engine {
class Text;
}

namespace avg {

class DisplayWordAction : public ActionBase {
 public:
  explicit DisplayWordAction(std::string_view text = {});
  ~DisplayWordAction() override;

  void Do() override;
  engine::Routine Recover() override;

  // The typing time of the content at `speed` text units a second.
  static float TypingSeconds(std::string_view content, float speed);

  bool IsTyping() const { return tweener.IsActive(); }
  void OnClickWindow();

  engine::Text* text = nullptr;
  engine::Tween tweener;
  std::map<std::string, std::string> sd;

 private:
  void DoTypingDone();
  void Finish();
  bool m_reported = false;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace avg
