#pragma once
// A command of the older story driver: writes one value as text under one
// key of the persistent preference store. Made with Create("key:value"):
// the text must split into exactly two parts at its colons; otherwise the
// error is logged and the command writes nothing when it runs. It reports
// to no batch, and the older driver's fast replay does not write again.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "src/story/runner/ActionBase.h"

namespace avg {

class SetParamAction : public ActionBase {
 public:
  void Create(std::string_view json) override;
  void Do() override;
  engine::Routine Recover() override;

  const std::optional<std::string>& Key() const { return m_key; }
  const std::string& Value() const { return m_value; }

 private:
  std::optional<std::string> m_key;
  std::string m_value;
};

}  // namespace avg
