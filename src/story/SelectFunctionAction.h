#pragma once
// A choice in the task list: it takes a sequence number when it enters the
// list, shared with the dialogue lines of its story function, and makes the
// last line of its batch the question. The choice form does not exist yet:
// until it does, the choice completes and reports its end as soon as it runs.
#include <string>
#include <utility>
#include <vector>

#include "engine/lua/LuaRef.h"
#include "src/story/ActionBase.h"

namespace avg {

class SelectFunctionAction : public ActionBase {
 public:
  void Do() override {
    state = ActionState::Complete;
    ReportEnd();
  }

  using ActionBase::Create;
  // From the script (Helper.CreateSelectFunctionAction): the answer texts
  // and the table of the choice's settings ("time", "defFn", "funcs",
  // "files", "chooseValue"), kept for the choice form to read.
  void Create(std::vector<std::string> contents, engine::LuaTable settings) {
    m_contents = std::move(contents);
    m_settings = std::move(settings);
  }
  const std::vector<std::string>& Contents() const { return m_contents; }
  const engine::LuaTable& Settings() const { return m_settings; }

 private:
  std::vector<std::string> m_contents;
  engine::LuaTable m_settings;
};

}  // namespace avg
