#pragma once
// Animates one picture by showing the frames of a strip cut from a single
// texture, one after another, only by moving the raw image's texture window
// (its UV rectangle): nothing is allocated or laid out per frame.
//
// Three ways of running:
//  - loop with rests: plays through the strip, then rests a random time
//    (min..max seconds, from its arguments) at the end frame; eyes blink so;
//  - mouth mode: plays the strip once when told to (activeMouth), then holds
//    the end frame; voice lip-sync restarts it while the voice is loud;
//  - still: a strip of one frame, or a paused animator.
//
// Arguments are command argument texts ("frames:3 back:true min:1 max:5").
// Every text given is merged into two dictionaries (numbers and words) that
// keep each key until a later text gives it again. A token that is not one
// key and one value is logged and skipped, and so is a value the key cannot
// use (a word for a number, a start row without a frame height).
//
// The pictures named "eye" and "mouth" get their own vertical origin and
// edge trimming, so an eye or mouth strip cut from a face sheet sits where
// the character's layout says.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/RawImage.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/platform/Random.h"
#include "engine/render/Texture.h"
#include "src/sound/MouthAnim.h"

namespace avg {

class RawImageAnim : public engine::Component, public IMouthAnim {
 public:
  // Its rests draw from its own generator, seeded from the game's shared
  // source when the animator is made (so a run with a fixed seed repeats).
  RawImageAnim();
  RawImageAnim(const RawImageAnim& other);

  // Sets up the strip and shows its first frame: merges the arguments, uses
  // the object's raw image (adding one when it has none) and gives it the
  // texture (none keeps the picture's own), reads the frame and position
  // keys, clears the rest and shows the end frame in mouth mode, else the
  // frame the arguments name or the first one; then applies "state".
  void Init(std::shared_ptr<engine::Texture> texture, std::string_view args);
  // Merges the arguments and reads the frame keys again, then applies
  // "state". The placement stays, and no frame is shown at once: a "frame"
  // key shows at the next step.
  void Execute(std::string_view args);
  void Play() { pause = false; }
  void Stop() { pause = true; }

  // One run of the mouth strip: from the first frame at `fps` frames a
  // second, the first change after `delay` seconds, then the end frame held.
  // A call during a run restarts it. A rate below 1 is logged and ignored.
  void activeMouth(float delay, int fps) override;

  // The engine's per-frame callback: Step with the scaled frame time.
  void Update() override;
  // One frame step of `dt` seconds (the loop or the mouth step); nothing
  // while paused.
  void Step(float dt);

  // frames - 1 when playing backwards, else 0.
  int firstFrame() const { return backPlay ? frames - 1 : 0; }
  // 0 when playing backwards, else frames - 1.
  int endFrame() const { return backPlay ? 0 : frames - 1; }
  bool isFrameEnd() const { return curIdx == endFrame(); }
  // The index after curIdx, wrapping at both ends.
  int nextFrameIndex() const;

  // Seeds the rest generator again (tests fix it).
  void SetSeed(std::uint64_t seed) { random_.SetSeed(seed); }

  void OnCloned(const engine::CloneMap& map) override;

  // ---- what tests, the character object and the benchmark read
  int CurIdx() const { return curIdx; }
  bool Paused() const { return pause; }
  bool MouthMode() const { return mouthMode; }
  bool BackPlay() const { return backPlay; }
  bool IsVert() const { return isVert; }
  bool FaceMode() const { return faceMode; }
  int Frames() const { return frames; }
  int Fps() const { return fps; }
  float RandMin() const { return randMin; }
  float RandMax() const { return randMax; }
  float NextAnimRest() const { return nextAnimRest; }
  float FrameChangeRest() const { return frameChangeRest; }
  float FrameDelta() const { return frameDelta; }
  engine::Rect CurRc() const { return curRc; }
  int Edge() const { return edge; }
  int MarginX() const { return marginx; }
  const std::string& ImgName() const { return imgName; }
  engine::RawImage* Img() const { return img.Get(); }
  const std::map<std::string, float, std::less<>>& NumberArgs() const { return fd; }
  const std::map<std::string, std::string, std::less<>>& WordArgs() const { return sd; }

 private:
  void Merge(std::string_view args);
  void ReadBaseKeys();
  void ReadPositionKeys();
  void ApplyState();
  void ShowFrame(int i);
  void LoopStep(float dt);
  void MouthStep(float dt);
  // The number under `key`, logging a word given where a number belongs.
  const float* Number(std::string_view key) const;
  // The boolean under `key` (true/false in any case); empty when absent or
  // no boolean (logged).
  int Bool(std::string_view key) const;

  // What the picture's object name makes of the strip's origin and trim.
  enum class Part : std::uint8_t { Other, Eye, Mouth };
  Part PartOf() const;

  std::map<std::string, float, std::less<>> fd;
  std::map<std::string, std::string, std::less<>> sd;
  engine::Ref<engine::RawImage> img;
  bool pause = false;
  int curIdx = -1;
  bool isVert = false;
  bool backPlay = false;
  int frames = 1;
  int fps = 12;
  float frameW = 1, frameH = 1;
  float startU = 0, startV = 0;
  float width = 100, height = 100;
  float randMin = 0, randMax = 0;
  float nextAnimRest = -1;
  float frameDelta = 0;
  float frameChangeRest = -1;
  engine::Rect curRc{};
  float edgeWidth = 0, edgeHeight = 0;
  int edge = 1;
  int marginx = 0;
  float marginxpixel = 0;
  float fw = 0, fh = 0;
  bool faceMode = false;
  std::string imgName;
  bool mouthMode = false;

  engine::Random random_;
};

}  // namespace avg
