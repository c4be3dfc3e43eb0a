#pragma once
// The fibre scheduler: routines stepped by its own per-frame step rather
// than the engine's routine runner, so that they can be counted, known by
// number, killed, and slowed down or sped up by the scheduler's TimeScale.
// The scheduler object "CFiber" is made on first use and survives scene
// loads.
//
// Each frame the step makes passes: round(TimeScale) of them above 1 (halves
// to the even neighbour), one at 1, and below 1 one pass on every
// round(1 / TimeScale)-th frame. A pass moves the fibres made since the last
// one into the table, steps every fibre that is not suspended in creation
// order (fibres made meanwhile wait for the next pass), then drops the
// fibres that ended or were killed.
#include <cstddef>
#include <deque>
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "src/core/waits/CFiberBase.h"
#include "src/core/waits/Fiber.h"

namespace avg {

class CFiber : public engine::Component {
 public:
  static constexpr const char* kObjectName = "CFiber";

  class CFiberWrapper {
   public:
    // Not stepped while true: waiting for something.
    bool Suspend = false;
    int FiberId = 0;
    Fiber FiberFunc;
    // Killed fibres are never stepped again, whatever ends later.
    bool Killed = false;

    // One step of the fibre (see CFiber).
    void UpdateMove();

   private:
    friend class CFiber;
    CFiber* scheduler_ = nullptr;
  };
  using WrapperPtr = std::shared_ptr<CFiberWrapper>;

  static CFiber* Instance();

  // Makes a fibre and runs its first step at once; it joins the table in
  // the next pass.
  WrapperPtr _NewFiber(Fiber routine);
  int PlayFiber(Fiber routine) { return _NewFiber(std::move(routine))->FiberId; }
  // Stops the fibre for good; false for an id that is neither in the table
  // nor waiting to join it.
  bool KillFiber(int id);
  bool PauseFiber(int) { return true; }
  bool ResumeFiber(int) { return true; }

  void Update() override;

  int UpdateCount = 0;
  float TimeScale = 1;

  // The number of passes the step makes in frame `updateCount`.
  static int PassesFor(float timeScale, int updateCount);
  std::size_t FiberCount() const { return Fibers.size(); }
  bool Has(int id) const { return Fibers.contains(id); }

  // Forgets the scheduler and restarts the ids (the run ended; tests).
  static void ResetAll();

 private:
  void Pass();
  WrapperPtr Find(const CFiberWrapper* wrapper) const;
  Fiber _HandleCustomRoutine(int, WrapperPtr wrapper, std::shared_ptr<CFiberBase> wait);
  engine::Routine _HandleEngineWait(WrapperPtr wrapper, FiberYield wait);

  std::deque<WrapperPtr> AddQueue;
  std::deque<WrapperPtr> DeleteQueue;
  std::map<int, WrapperPtr> Fibers;  // ids rise with creation: the map's order is creation order
  static inline int IdGen = 0;
};

}  // namespace avg
