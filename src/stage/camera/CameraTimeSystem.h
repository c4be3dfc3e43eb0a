#pragma once
// The easing curves every animated camera value runs on, and the counter of
// one run. A run goes from a start value to an end value over a duration
// along one of five curves, optionally with a jump (an arc for the plain
// curves, a raised midpoint for the two split ones).
//
// The counter has no unit of its own; the camera and the shakes advance it
// by the scaled frame time in seconds and give every duration in seconds.
// The system holds no state: the evaluation is a static function, and the
// one instance the system manager makes only gives it a place.
#include <cstdint>

namespace avg {

enum class ENUM_CAMERATIME_ACCTYPE : std::int32_t { Normal = 0, Reduce = 1, Accele = 2, Ac_Reduce = 3, Re_Accele = 4 };

struct CameraTimeArgs {
  std::int32_t ACCType = 0;
  float Start = 0;
  float End = 0;
  float FrameNow = 0;
  float FrameEnd = 0;
  float Jump = 0;

  void Init() { *this = CameraTimeArgs{}; }
  void Init(int type, float start, float end, float frameNow, float frameEnd, float jump) {
    ACCType = type;
    Start = start;
    End = end;
    FrameNow = frameNow;
    FrameEnd = frameEnd;
    Jump = jump;
  }
  // The counter stops moving once it lies beyond +-10000.
  void AddFrame(float add) {
    if (FrameNow >= -10000.0f && FrameNow <= 10000.0f) FrameNow += add;
  }
  // Advances, then evaluates (Exec(0) reads the value in place).
  float Exec(float add);
  bool IsEnd() const { return FrameNow >= FrameEnd; }
};

class CameraTimeSystem {
 public:
  static float SML_Calc(const CameraTimeArgs& args) {
    return SML_Calc(args.ACCType, args.Start, args.End, args.FrameNow, args.FrameEnd, args.Jump);
  }
  // The value of a run at elapsed time `frameNow`.
  static float SML_Calc(int type, float start, float end, float frameNow, float frameEnd, float jump);
  // The eased rate, 0 to 1 (0 for an unknown curve until the run ends).
  static float SML_CalcRate(int type, float frameNow, float frameEnd);
  // The value at an eased rate.
  static float SML_CalcRate(int type, float start, float end, float rate, float jump);
};

}  // namespace avg
