#pragma once
// The live stage-state record (frame module, nothing per frame): what the
// stage and sound commands left visible, kept as replayable argument texts
// so a saved line can rebuild its stage. The commands that write it come
// with the stage; the record is replaced by an empty one whenever a story is
// entered or left.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/GameModule.h"
#include "src/state/ENUM_SAVE_COMMAND.h"

namespace avg {

// One stage-state record.
struct GameSaveCommandData {
  // The latest argument text per main kind.
  std::map<ENUM_SAVE_COMMAND, std::string> CommandDic;
  std::vector<std::string> LoopSEList;
  std::vector<std::string> FadeOutList;
  std::vector<std::string> EffectList;
  // Characters and cut-ins ("c_" in the text marks a cut-in).
  std::vector<std::string> RoleList;
  std::vector<std::string> BGList;
};

class GameSaveDataCommandManager : public GameModule {
 public:
  void OnDispose() override {}
  void Update(float, float) override {}

  // Both replace the record by an empty one.
  void InitData() { m_record = std::make_unique<GameSaveCommandData>(); }
  void ClearCommand() { m_record = std::make_unique<GameSaveCommandData>(); }
  // The live record; null before InitData.
  GameSaveCommandData* Record() const { return m_record.get(); }

  // The record as "kind|argument text" strings: the main kinds by value
  // name in their order, then "loopse", "fadeout", "effect", "cutin" or
  // "role", and "bg" entries.
  std::vector<std::string> GetCommandList() const {
    std::vector<std::string> list;
    if (!m_record) return list;
    auto add = [&list](std::string_view kind, const std::string& text) {
      list.push_back(std::string(kind) + "|" + text);
    };
    for (const auto& [kind, text] : m_record->CommandDic) add(SaveCommandName(kind), text);
    for (const std::string& text : m_record->LoopSEList) add("loopse", text);
    for (const std::string& text : m_record->FadeOutList) add("fadeout", text);
    for (const std::string& text : m_record->EffectList) add("effect", text);
    for (const std::string& text : m_record->RoleList) add(text.find("c_") != std::string::npos ? "cutin" : "role", text);
    for (const std::string& text : m_record->BGList) add("bg", text);
    return list;
  }

 private:
  std::unique_ptr<GameSaveCommandData> m_record;
};

}  // namespace avg
