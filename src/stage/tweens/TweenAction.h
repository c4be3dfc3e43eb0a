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
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "src/stage/tweens/BaseTween.h"
#include "src/stage/tweens/TweenArgs.h"
#include "src/story/runner/ActionBase.h"

namespace engine {
class GameObject;
}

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

  // ---- the older script form (lower-case keys: "name", "x", "t", "a",
  // "c"...), used when the older driver replays a save: the keys are
  // applied at once to the scene object "name" and the argument text is
  // rewritten to describe where the object ended. Never reports to a batch.
  engine::Routine Recover() override;
  bool PlaysOlderForm() const { return m_olderForm; }
  // Renames keys ("layer:l alpha:a"), left to right; a later pair wins.
  void mapingKeys(std::string_view mapping);
  // Applies the keys with tweens of `t` seconds (at once for 0).
  bool setupArgs(float t);
  void directlySetArgs();
  void saveArgs(engine::GameObject* tf);
  // The pairs of `str` whose keys are listed in `keys`, in list order.
  static std::string keepKeys(std::string_view str, std::string_view keys);
  void tweenComplete();
  // Moves the pivot back from the window edges "winPivot" chose, shifting
  // the object so that nothing moves on screen.
  void setPivotCenter();
  // The command's keys as numbers and as texts.
  const std::map<std::string, float>& NumberKeys() const { return fdict; }
  const std::map<std::string, std::string>& TextKeys() const { return sdict; }
  // Bounce rest positions by target name.
  static std::map<std::string, engine::Vec3>& originPosDict();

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
  void ParseOlderKeys();
  // A tween of the older form: `start` makes it for t > 0, `apply` sets the
  // end at once for t <= 0. Counts in `runing` either way.
  void Go(float t, const std::function<engine::Tween(float)>& start, const std::function<void()>& apply);

  std::map<std::string, float> fdict;
  std::map<std::string, std::string> sdict;
  int runing = 0;
  // The window edges of "winPivot": bits 1 left, 2 right, 4 top, 8 bottom.
  int pivotType = 0;
  engine::Ref<engine::GameObject> tf;
  engine::Ease m_ease = engine::Ease::OutQuad;
  bool m_olderParsed = false;
  bool m_olderForm = false;

  TweenArgs argStruct;
  std::vector<std::unique_ptr<BaseTween>> tweenFuncList;
  std::vector<std::string> tweenNameList;
  int m_tweenListCount = 0;
  bool m_reportedEnd = false;
};

}  // namespace avg
