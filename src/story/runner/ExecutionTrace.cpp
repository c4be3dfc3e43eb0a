/*
 * Builds a script position from its parts and writes it back as text, either as a short key or in
 * a full four-part form.
 */
#include "src/story/runner/ExecutionTrace.h"

#include <filesystem>

namespace avg {

std::string_view CallScriptTypeName(CallScriptType type) {
  switch (type) {
    case CallScriptType::None: return "None";
    case CallScriptType::CallFile: return "CallFile";
    case CallScriptType::CallFunc: return "CallFunc";
    case CallScriptType::CallFuncInFile: return "CallFuncInFile";
  }
  return "";
}

ExecutionTrace::ExecutionTrace(CallScriptType type, std::string_view path, std::string_view func, std::int32_t cmdIdx)
    : type(type), func(func), cmdIdx(cmdIdx) {
  // stem() drops the folders and only the last extension, so "a/b.lua.txt" is kept as "b.lua".
  if (!path.empty()) file = std::filesystem::path(path).stem().string();
}

std::string ExecutionTrace::field() const { return func.empty() ? file : file + ":" + func; }

std::string ExecutionTrace::ToString() const {
  std::string text(CallScriptTypeName(type));
  text += ':';
  text += file;
  text += ':';
  text += func;
  text += ':';
  text += std::to_string(cmdIdx);
  return text;
}

}  // namespace avg
