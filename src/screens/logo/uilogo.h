#pragma once
// The first form of the application: fades its logo pictures in and out one
// after the other (1.5 s each way), a tap on the full-screen "mask" hurries
// the current picture along, and after the last picture the form closes and
// the logo system moves the application on to the preload.
//
// Template children: "logo1" (looked up, not shown in turn), "logo2" to
// "logo6" (the pictures, in that order, those present), "mask" (a
// full-screen button whose image is made invisible). The pictures start in
// the colour the template gives them, normally fully transparent.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace avg {

class uilogo : public BaseUIForm {
 public:
  static constexpr float kFadeSeconds = 1.5f;
  // The picture bundle the sample template's pictures come from.
  static constexpr const char* kPictureBundle = "image/logo";

  uilogo();
  ~uilogo() override;

  std::optional<std::vector<std::string>> GetPreLoadList() const override;
  bool isOpenMask() const override { return false; }
  void Collect() override;
  void Display() override;

  // Shows the picture at the current position, or closes the form and moves
  // on when there is none left.
  void RefreshView();
  // The tap: forces the running fade to its end.
  void OnLogoClick();

  // The pictures shown in turn, and the position in them.
  std::size_t SequenceLength() const { return _logolist.size(); }
  int Index() const { return _index; }

 private:
  void OnFadeInComplete(engine::Image* image, engine::Color fadeOut);
  void Next();

  engine::Ref<engine::Image> _logo1, _logo2, _logo3, _logo4, _logo5, _logo6;
  engine::Ref<engine::Button> _btnmask;
  std::vector<engine::Ref<engine::Image>> _logolist;
  int _index = 0;
  engine::Tween _tweener;
  bool isClickComplete = false;
  // Cleared when the form goes: the last picture's end leaves the logo
  // process, which unloads this form while a tap is still being handled.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace avg
