#pragma once
// The small value records under every moving camera value: one eased value
// (AdvCameraMoveArgs), a roll kept in turns that may run without end
// (AdvCameraRollArgs), and one shaking axis with its amplitude envelope
// (AdvCameraShakeArgs, which the screen shakes use as ShakeArgs). Also the
// shake setting of one axis as a script describes it (ShakeParamter).
//
// Every duration is in seconds and every advance is the scaled frame time
// in seconds: the parameter banks keep milliseconds and the setup turns
// them into seconds (CameraMove.h), shakes store seconds when they are set.
#include <cstdint>

#include "src/stage/camera/CameraTimeSystem.h"

namespace avg {

enum class ENUM_ADV_CAMERA_SHAKE_TYPE : std::int32_t { None = 0, Normal = 1, Random = 2, Max = 3 };
enum class ENUM_ADV_CAMERA_SHAKE_POWER : std::int32_t { None = 0, Fixed = 1, Up = 2, Down = 3, Max = 4 };

// One axis of a shake as the script set it: wave type, envelope mode
// (ENUM_ADV_CAMERA_SHAKE_POWER), steps per wave, amplitude, seconds.
struct ShakeParamter {
  std::int32_t Type = 0;
  std::int32_t Power = 0;
  std::int32_t Gear = 0;
  float Range = 0;
  float Sec = 0;
};

struct CameraShake {
  ShakeParamter ShakeX;
  ShakeParamter ShakeY;
  void Init() { *this = CameraShake{}; }
};

struct AdvCameraMoveArgs {
  CameraTimeArgs TimeArgs;
  float Now = 0;

  void Init() { *this = AdvCameraMoveArgs{}; }
  // At rest at `now`.
  void Init(float now) { Set(now); }
  float GetNow() const { return Now; }
  float GetEnd() const { return TimeArgs.End; }
  float GetReq() const { return TimeArgs.End; }
  void Set(float v) {
    TimeArgs.Init(0, v, v, 0, 0, 0);
    Now = v;
  }
  // Jumps to the end.
  void Set() { Set(TimeArgs.End); }
  // A run from start to end over `sec`; 0 or less puts the value at the end.
  void SetTime(int curve, float start, float end, float sec) {
    Now = start;
    if (sec > 0) {
      TimeArgs.Init(curve, start, end, 0, sec, 0);
    } else {
      TimeArgs.Init(0, end, end, 0, 0, 0);
      Now = end;
    }
  }
  void SetTime(float start, float end, float sec) { SetTime(0, start, end, sec); }
  void SetTime(int curve, float end, float sec) { SetTime(curve, Now, end, sec); }
  void SetTime(float end, float sec) { SetTime(0, Now, end, sec); }
  float Exec(float add) {
    Now = TimeArgs.Exec(add);
    return Now;
  }
  bool IsExec() const { return !TimeArgs.IsEnd(); }
  bool IsEnd() const { return TimeArgs.IsEnd(); }
};

struct AdvCameraRollArgs {
  AdvCameraMoveArgs MoveArgs;  // the roll in turns
  float Now = 0;               // turns
  std::int32_t Lap = 0;        // below 0: endless
  float Time = 0;              // endless: seconds per turn, negative backwards
  std::int32_t Dir = 0;

  void Initialize() { *this = AdvCameraRollArgs{}; }
  void Init(float now) {
    Initialize();
    MoveArgs.Init(now);
    Now = now;
  }
  float GetNow() const { return Now; }
  // Degrees.
  float GetRot() const { return Degrees(Now); }
  // The roll in degrees where its run stands, without advancing.
  float Evaluate() const { return Lap >= 0 ? Degrees(CameraTimeSystem::SML_Calc(MoveArgs.TimeArgs)) : Degrees(Now); }
  void SetRoll(int curve, int lap, int dir, float sec) {
    if (lap >= 0) {
      if (dir >= 0) MoveArgs.SetTime(curve, 0, static_cast<float>(lap), sec);
      else MoveArgs.SetTime(curve, static_cast<float>(lap), 0, sec);
      Lap = lap;
      Time = sec;
      return;
    }
    Lap = lap;
    Time = dir < 0 ? -sec : sec;
  }
  void SetTime(int curve, float startDeg, float endDeg, float sec) {
    MoveArgs.SetTime(curve, startDeg / 360.0f, endDeg / 360.0f, sec);
    Lap = 0;
  }
  void SetTime(int curve, float startDeg, float endDeg, int lap, int dir, float sec) {
    if (lap < 0) {
      SetRoll(curve, lap, dir, sec);
      return;
    }
    float e = static_cast<float>(lap) * 360.0f + endDeg;
    if (dir < 0) e = -e;
    MoveArgs.SetTime(curve, startDeg / 360.0f, e / 360.0f, sec);
    Lap = 0;
  }
  void SetTime(int curve, float endDeg, int lap, int dir, float sec) { SetTime(curve, 0, endDeg, lap, dir, sec); }
  // Degrees.
  float Exec(float add) {
    if (Lap >= 0) {
      Now = MoveArgs.Exec(add);
    } else if (Time != 0) {
      Now += add / Time;
      while (Now > 1) Now -= 1;
      while (Now < -1) Now += 1;
    }
    return Degrees(Now);
  }
  bool IsExec() const { return MoveArgs.IsExec(); }

 private:
  static float Degrees(float turns) {
    while (turns > 1) turns -= 1;
    return turns * 360.0f;
  }
};

// The wave steps by the time that passed, one step for each 1/60 s (what
// is left over waits for the next frame; a long frame takes several steps
// at once), so a shake shows at each moment what a run at 60 frames a
// second shows then, whatever the frame rate; the envelope follows seconds.
struct AdvCameraShakeArgs {
  static constexpr float kStepsPerSecond = 60;

  std::int32_t Type = 0;
  std::int32_t Gear = 0;
  float Power = 0;
  std::int32_t Count = 0;
  float Now = 0;
  CameraTimeArgs TimeArgs;  // the amplitude envelope
  bool Never = false;
  float Wave = 0;       // the wave at its last step, before the envelope
  float Unstepped = 0;  // seconds not yet made into a step

  void Init() {
    *this = AdvCameraShakeArgs{};
    Type = static_cast<std::int32_t>(ENUM_ADV_CAMERA_SHAKE_TYPE::Normal);
  }
  void SetType(int type) { Type = type; }
  void Set(int type, int gear, float power, float start, float end, float sec) {
    Type = type;
    Gear = gear;
    Power = power;
    TimeArgs.Init(0, start, end, 0, sec, 0);
  }
  void SetTime(float start, float end, float sec) { TimeArgs.Init(0, start, end, 0, sec, 0); }
  void SetTime(float end, float sec) { TimeArgs.Init(0, TimeArgs.End, end, 0, sec, 0); }
  bool IsNever() const { return Never; }
  void OnNever() { Never = true; }
  void OffNever() { Never = false; }
  // One step of the wave: a cosine over `Gear` steps, 0 without a gear.
  float Calc() const;
  // Next step of the wave (the counter runs modulo 120).
  void Exec();
  // The offset after `add` seconds more: the wave, moved on by the whole
  // steps that time completes, times the envelope advanced by `add`; 0
  // once the envelope has ended, unless the axis never ends.
  float Exec(float add);
  bool IsEnd() const { return TimeArgs.IsEnd(); }
  bool IsExec() const { return !TimeArgs.IsEnd(); }

 private:
  // Moves the wave on by `steps` (at least 1); a random wave draws once.
  void StepWave(std::int64_t steps);
  // The wave after `add` seconds more.
  float WaveAfter(float add);
};

using ShakeArgs = AdvCameraShakeArgs;

}  // namespace avg
