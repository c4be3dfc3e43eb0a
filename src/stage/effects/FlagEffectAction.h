#pragma once
// Switches the effect playing under "fileno" to its variant "{index}_{value}"
// (no variant name unless both keys are given). In Normal and Auto it reports
// as it runs; in the skip modes when the variant's animation has ended or the
// player returns to Normal, whichever is first, and only once. A play that is
// not on the stage, or an unknown variant, reports at once.
#include <memory>
#include <string>
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class EffectWait;

class FlagEffectAction : public ActionBase {
 public:
  explicit FlagEffectAction(std::string_view text = {});

  void Do() override;
  void OnComplete();

  ActionBase::ArgDict sd;
  std::int32_t fileno = 0;
  std::string flag;

 private:
  std::shared_ptr<EffectWait> m_wait;
};

}  // namespace avg
