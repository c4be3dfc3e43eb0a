#pragma once
// Names where the story goes when the current function ends: "func" in the
// script "path" (the current script when "path" is missing). When it runs
// it sets both pending jump names of the run-time globals, empty values
// included (so a missing "func" cancels a pending jump), reports its end
// and completes; the end-of-function marker makes the jump.
#include <string>
#include <string_view>

#include "src/story/commands/PassThroughAction.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

class JumpToFunctionInFile : public PassThroughAction {
 public:
  JumpToFunctionInFile() = default;
  explicit JumpToFunctionInFile(std::string_view text);

  void Do() override;

  const std::string& Script() const { return script; }
  const std::string& Func() const { return func; }

 private:
  std::string script;
  std::string func;
  AVGUtils::StringDict sd;
};

}  // namespace avg
