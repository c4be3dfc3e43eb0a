#pragma once
// The JSON helper over nlohmann::json: compact text without type
// information; a text that does not parse throws nlohmann's parse error.
#include "src/core/json/FrameJson.h"

namespace avg {

class JsonHelper : public FrameJson::IJsonHelper {
 public:
  engine::Json ToObject(std::string_view json) override;
  std::string ToJson(const engine::Json& obj) override;
};

}  // namespace avg
