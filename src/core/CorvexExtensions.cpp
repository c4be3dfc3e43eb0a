/*
 * Reads an object's world depth and converts trimmed text to an integer through KTool.
 */
#include "src/core/CorvexExtensions.h"

#include "engine/core/GameObject.h"
#include "src/core/KTool.h"

namespace avg {

float CorvexExtensions::GetPositionZ(const engine::GameObject& t) { return t.Position().z; }

int CorvexExtensions::ToInt32(std::string_view val) {
  if (val.empty()) return 0;
  return KTool::Convert<int>(KTool::Trim(val));
}

}  // namespace avg
