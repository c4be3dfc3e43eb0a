#pragma once
// The older form loader (frame module, priority 40) that loads templates
// for XUIModule and announces each form it has instantiated.
#include <functional>
#include <string_view>
#include <vector>

#include "src/core/GameModule.h"

namespace avg {

class BaseUIForm;

class UIManager : public GameModule {
 public:
  int Priority() const override { return 40; }
  void OnDispose() override {}
  void Update(float, float) override {}

  // Queues the template load of the form registered in XUIModule under that
  // name; the older path registers no forms yet, so nothing loads.
  void LoadUI(std::string_view) {}

  // Raised for every form instantiated.
  std::vector<std::function<void(BaseUIForm*)>> OpenUIFormSuccess;
};

}  // namespace avg
