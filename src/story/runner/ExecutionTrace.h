#pragma once
// A position in the story scripts: how the script was entered, the script
// file, the function and the command's index within the call. The older
// story driver stamps it on the commands it adds and keys per-line read
// state with `field()`.
#include <cstdint>
#include <string>
#include <string_view>

namespace avg {

enum class CallScriptType : std::int32_t { None = 0, CallFile = 1, CallFunc = 2, CallFuncInFile = 3 };

// "None", "CallFile", "CallFunc", "CallFuncInFile"; "" for any other value.
std::string_view CallScriptTypeName(CallScriptType type);

struct ExecutionTrace {
  ExecutionTrace() = default;
  // `path` may carry folders and an extension; only the file's bare name is
  // kept ("AVG/Story/chapter1.lua" -> "chapter1"), empty for an empty path.
  ExecutionTrace(CallScriptType type, std::string_view path, std::string_view func, std::int32_t cmdIdx);

  CallScriptType type = CallScriptType::None;
  std::string file;
  std::string func;
  std::int32_t cmdIdx = 0;

  // "file" without a function, else "file:func".
  std::string field() const;
  // "CallFuncInFile:chapter1:main:3".
  std::string ToString() const;
};

}  // namespace avg
