#pragma once
// Names the story function the end of this function jumps to, in the
// current script (Helper.DoCode): when it runs it sets the pending jump
// function of the run-time globals, reports its end and completes. The
// parameter array is carried, never read.
#include <string>
#include <string_view>
#include <utility>

#include "engine/lua/LuaValue.h"
#include "src/story/commands/PassThroughAction.h"

namespace avg {

class DoCodeAction : public PassThroughAction {
 public:
  DoCodeAction() = default;
  // The one-text form: the text is the function's name.
  void Create(std::string_view func) override { Create(func, engine::LuaValue{}); }
  // `param` is carried, never read.
  void Create(std::string_view func, engine::LuaValue param) {
    m_func = std::string(func);
    m_param = std::move(param);
    args = m_func;
  }
  const std::string& Func() const { return m_func; }

  void Do() override;

 private:
  std::string m_func;
  engine::LuaValue m_param;
};

}  // namespace avg
