#pragma once
// The story command that animates the stage: one argument text names one or
// more stage tweens by id (FuncName, "0|1") and carries their common
// arguments (TweenArgs). At construction the text is read and the factory
// makes one tween per id; Do starts them all; the command reports its end to
// its batch once, when the last tween has reported. The command records
// nothing itself: its tweens write the stage-state record when they end.
//
// In either skip mode every tween ends inside Do, so the command is
// Complete, and has reported, when Do returns. A command whose list makes
// no tween (empty, not numbers, ids without a tween) reports once in Do, so
// its batch goes on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/stage/tweens/BaseTween.h"
#include "src/stage/tweens/TweenArgs.h"
#include "src/story/runner/ActionBase.h"

namespace avg {

class TweenAction : public ActionBase {
 public:
  explicit TweenAction(std::string_view text = {});
  ~TweenAction() override;

  // Loading is Complete unless an image fade-in waits for its picture.
  void Prepare() override;
  void Do() override;
  void Update(float time) override;
  void End() override;

  // Each tween's end; at the last one the command completes and reports.
  void OnTweenComplete();

  const std::string& RoleName() const { return argStruct.RoleName; }
  const std::string& FunctionType() const { return argStruct.FuncType; }
  const TweenArgs& ArgStruct() const { return argStruct; }
  const std::vector<std::unique_ptr<BaseTween>>& TweenFuncList() const { return tweenFuncList; }
  const std::vector<std::string>& TweenNameList() const { return tweenNameList; }
  // Tweens that have not reported yet.
  int TweenListCount() const { return m_tweenListCount; }
  // Whether the end has gone to the batch.
  bool ReportedEnd() const { return m_reportedEnd; }

 private:
  void Finish();

  TweenArgs argStruct;
  std::vector<std::unique_ptr<BaseTween>> tweenFuncList;
  std::vector<std::string> tweenNameList;
  int m_tweenListCount = 0;
  bool m_reportedEnd = false;
};

}  // namespace avg
