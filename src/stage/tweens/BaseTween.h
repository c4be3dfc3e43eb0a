#pragma once
// The base of every stage tween: one timed change of something on the stage
// (a picture or a mask fading, a slide mask travelling, a background
// moving). A tween is made by TweenFactory for one id of a tween command's
// function list, shares that command's argument record and reports to the
// command once, when all the library tweens it started have ended.
//
// Every derived Execute follows one contract:
//  1. the base Execute first (finds the target, marks the tween executed);
//  2. no target or no component to act on: CannotStart(), which logs and
//     reports the end at once, so the command and its batch never wait for
//     a tween that will not run;
//  3. in either skip mode (Skipping()): apply the end state at once and run
//     the tween's own completion handler, which ends in OnTweenComplete;
//  4. otherwise start one library tween per changing property through
//     Track(), which counts it and attaches the completion handler, and
//     leave isExecute false.
// A completion handler does its own bookkeeping first (the stage-state
// record) and then calls OnTweenComplete; the dispose step always runs
// before the command hears of the end, and the command hears of it once.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "src/stage/tweens/TweenArgs.h"

namespace engine { class RawImage; }

namespace avg {

class BaseTween {
 public:
  using Callback = std::function<void()>;

  BaseTween() = default;
  // Kills the library tweens still running (no completion): a command torn
  // down with its story takes its tweens with it.
  virtual ~BaseTween();
  BaseTween(const BaseTween&) = delete;
  BaseTween& operator=(const BaseTween&) = delete;

  // The older one-shot form; nothing calls it. Base: false.
  virtual bool OldExecute(Callback /*callback*/) { return false; }
  // Starts the tween. Base: finds the target and marks the tween executed.
  virtual void Execute();
  // Every frame while the owning command runs. Base: a tween whose library
  // tweens were all dropped without completing (their object destroyed)
  // reports its end instead of holding the command for ever.
  virtual void Update(float time);
  // The older form's record from the two dictionaries of a command. Base: none.
  virtual std::unique_ptr<TweenArgs> ConvertTweenArgs(const std::map<std::string, float>& /*fdict*/,
                                                      const std::map<std::string, std::string>& /*sdict*/) {
    return nullptr;
  }
  // The object the tween acts on. Base: none.
  virtual engine::GameObject* GetTarget() { return nullptr; }
  // Releases what the tween borrowed (a pooled mask) once it is finished.
  virtual void TweenDispose() {}

  // The record's duration in seconds.
  float Time() const { return _args ? _args->Time : 0; }
  // Stores the command's record (shared, never copied; it outlives the
  // tween), the completion callback and the command's argument text.
  void Init(const TweenArgs* args, Callback func, std::string actionargs);
  // The older initialiser: the tween's own record from the two dictionaries
  // (ConvertTweenArgs; none for a tween that converts nothing), the callback
  // and the text; a target already found whose object is inactive is
  // activated. The tween command always uses the first form.
  void Init(const std::map<std::string, float>& fdict, const std::map<std::string, std::string>& sdict,
            Callback func, std::string actionargs);
  // One library tween has ended; at zero: TweenDispose, then the callback
  // (once).
  void OnTweenComplete();

  bool IsExecute() const { return isExecute; }
  float FuncCount() const { return m_FuncCount; }
  // Whether the end has been reported to the command.
  bool Reported() const { return m_reported; }
  engine::GameObject* Target() const { return _target.Get(); }
  const TweenArgs* Args() const { return _args; }
  const std::string& ActionArgs() const { return _actionargs; }

 protected:
  // The two skip modes: end states at once.
  static bool Skipping();
  // The record's easing number for the library (0 its default curve).
  engine::Ease EaseOf() const;
  // The layer value of the record (truncated towards zero).
  int LayerOf() const { return _args ? static_cast<int>(_args->layer) : 0; }
  // Logs why the tween cannot run and reports its end at once.
  void CannotStart(std::string_view why);
  // Counts a started library tween and attaches `handler` to its end.
  void Track(engine::Tween tween, std::function<void()> handler);
  // A fade of the raw image's alpha to `alpha` over the record's time with its
  // easing; it leaves the image alone once the image is gone.
  engine::Tween RawImageFade(engine::RawImage* image, float alpha) const;
  // Keeps a library tween of an older one-shot form (not counted, no
  // report): it is killed with the tween, so its end never reaches a tween
  // that is gone.
  void HoldOldTween(engine::Tween tween) { m_oldTweens.push_back(tween); }

  const TweenArgs* _args = nullptr;
  engine::Ref<engine::GameObject> _target;
  Callback _func;
  std::string _actionargs;
  bool isExecute = false;
  float m_FuncCount = 0;

 private:
  std::vector<engine::Tween> m_running;
  std::vector<engine::Tween> m_oldTweens;
  // The record the older initialiser made; the first form borrows the command's.
  std::unique_ptr<TweenArgs> m_ownArgs;
  bool m_reported = false;
};

// What the stage tweens need of the back canvas, in one place.
struct TweenStage {
  // The node of a layer value; null when there is no back canvas or the
  // value names no layer.
  static engine::GameObject* Layer(int layer);
  // Brings the layer group to the top of the back canvas.
  static void RaiseLayerGroup();
  // The back canvas node's local scale ((1, 1, 1) without a back canvas).
  static engine::Vec3 CanvasScale();
  // Whether the back canvas's picture being loaded is in (true without a
  // back canvas, so nothing waits for ever).
  static bool PictureLoaded();
};

// The stage-state entries the masks keep (fade-outs by layer, the covering
// slide-out), written through the record module of the running game;
// nothing while there is none.
struct TweenRecord {
  static void AddFadeOut(int layer, std::string_view text);
  static void RemoveFadeOut(int layer);
  static bool HasFadeOut(int layer);
  static void AddSlide(std::string_view text);
  static void RemoveSlide();
};

}  // namespace avg
