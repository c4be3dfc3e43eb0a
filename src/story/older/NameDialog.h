#pragma once
// The older driver's speaker-name box: its counter text, the name shown at
// once, and the box transparency from the preference "DlgAlpha".
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Graphic;
}  // namespace engine

namespace avg {

class NameDialog : public engine::Component {
 public:
  static NameDialog* instance;

  void Start() override;
  void OnDestroy() override;
  // With `ime` the name is shown at once; otherwise nothing changes.
  void SetMessage(std::string_view name, bool ime);
  void SetDialogAlpha();
  void ClearCounter();

  engine::Ref<engine::Text> counter;
  engine::Ref<engine::Text> typeEffect;
  engine::Ref<engine::Graphic> background;
};

}  // namespace avg
