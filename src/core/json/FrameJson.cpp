/*
 * Holds one process-wide helper in a function-local static, so it is constructed on first use,
 * whatever order other files' statics are initialised in.
 */
#include "src/core/json/FrameJson.h"

namespace avg {

std::shared_ptr<FrameJson::IJsonHelper>& FrameJson::HelperSlot() {
  static std::shared_ptr<IJsonHelper> helper;
  return helper;
}

void FrameJson::SetJsonHelper(std::shared_ptr<IJsonHelper> helper) {
  if (helper) HelperSlot() = std::move(helper);
}

FrameJson::IJsonHelper& FrameJson::Installed() {
  IJsonHelper* helper = Helper();
  if (!helper) throw std::logic_error("FrameJson: no JSON helper installed");
  return *helper;
}

}  // namespace avg
