#pragma once
// Names the story function the end of this function jumps to
// (Helper.DoCode). The jump itself comes with the run-time globals and the
// process transfer; until then the command passes through.
#include <string>
#include <string_view>
#include <utility>

#include "engine/lua/LuaValue.h"
#include "src/story/PassThroughAction.h"

namespace avg {

class DoCodeAction : public PassThroughAction {
 public:
  // The one-text form stays callable beside the story's own.
  using PassThroughAction::Create;
  // `param` is carried, never read.
  void Create(std::string_view func, engine::LuaValue param) {
    m_func = std::string(func);
    m_param = std::move(param);
    args = m_func;
  }
  const std::string& Func() const { return m_func; }

 private:
  std::string m_func;
  engine::LuaValue m_param;
};

}  // namespace avg
