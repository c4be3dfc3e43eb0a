#pragma once
// A choice of up to four answers. It is queued in the batch of the line that
// asks the question (that line is then shown whole); it takes a sequence
// number when it enters the task list, shared with the dialogue lines of its
// story function. When it runs it pauses the advance mode and opens the
// choice form, and completes at once: its batch stays open until the first
// answer tap reports its end (MenuSetSystem).
//
// The answers that can be offered are those with a story function in
// "funcs"; "files" names each answer's script (missing or empty: the script
// being played). A choice with no answer left completes and reports at
// once, logged, so its batch goes on.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/lua/LuaRef.h"
#include "src/story/runner/ActionBase.h"

namespace avg {

class SelectFunctionAction : public ActionBase {
 public:
  using Texts = std::vector<std::string>;

  // The answers as the script gives them.
  struct Param {
    Texts Sel;
  };

  // Cleared when a choice command ends; nothing sets it.
  static inline SelectFunctionAction* instance = nullptr;

  void Create(std::string_view /*json*/) override { state = ActionState::NotStart; }
  void Prepare() override {}
  void Do() override;
  void Update(float) override {}
  void End() override { instance = nullptr; }
  engine::Routine Recover() override;

  using ActionBase::Create;
  // From the script (Helper.CreateSelectFunctionAction): the answers and the
  // table of the choice's settings ("time", "defFn", "funcs", "files",
  // "chooseValue").
  void Create(Param pa, engine::LuaTable tab);
  void Create(Texts contents, engine::LuaTable tab) { Create(Param{std::move(contents)}, std::move(tab)); }

  // The answer's end report to the batch (the first answer tap).
  void SelectComplete() const { ReportEnd(); }

  const Texts& Contents() const { return p.Sel; }
  const engine::LuaTable& Settings() const { return m_settings; }
  const std::optional<Texts>& Funcs() const { return funcs; }
  const std::optional<Texts>& Files() const { return files; }
  float MaxSecond() const { return maxSecond; }
  const std::string& DefFn() const { return defFn; }
  const std::string& ChooseValue() const { return chooseValue; }

 private:
  [[maybe_unused]] int id = 0;         // not read
  [[maybe_unused]] float seconds = 0;  // not read
  float maxSecond = 0;   // "time"; -1 once shown
  std::string defFn;     // stored only
  std::optional<Texts> funcs;
  std::optional<Texts> files;
  std::string chooseValue;  // stored only
  Param p;
  engine::LuaTable m_settings;
};

}  // namespace avg
