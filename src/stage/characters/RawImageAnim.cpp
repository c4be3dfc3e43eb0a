/*
 * Turns argument texts into a texture window that steps through a strip of frames. Init and
 * Execute merge the text into the two dictionaries, and the Read functions then turn keys into
 * fields, so a key given once is applied again at each later read. Sizes and offsets are turned
 * into fractions of the texture, which ShowFrame combines with the frame index. After that Step
 * drives the strip: the loop step and the mouth step share curIdx and the frameChangeRest
 * countdown, and a pause freezes both. Init has to run before stepping, because it alone sets the
 * window's size and the placement.
 */
#include "src/stage/characters/RawImageAnim.h"

#include <cmath>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "src/core/Log.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

namespace {

// Nearest integer, halves to even, kept inside int.
int RoundHalfEven(float value) {
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The limits are compared as
  // doubles, which hold both ends of int exactly, so the cast below stays in range.
  const double r = std::nearbyint(static_cast<double>(value));
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

// The fraction cut off, kept inside int.
int Truncate(float value) {
  // As a float the largest int becomes 2147483648, one too many, so the test has to be >= for the
  // cast to stay defined.
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Only the capitals A to Z of `a` are lowered, so `b` must be given in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// Pixel sizes and positions beyond this are damaged arguments; keeping them
// inside it keeps every texture window and placement finite.
constexpr float kMaxPixels = 1.0e6f;

// Expects a finite value: NaN fails both comparisons and would pass through. Merge keeps such
// values out of the number dictionary.
float Clamp(float v) { return v < -kMaxPixels ? -kMaxPixels : (v > kMaxPixels ? kMaxPixels : v); }

// A strip is at most this many frames; beyond it the arguments are damaged.
constexpr int kMaxFrames = 4096;
// Frames a second are kept within this (1 / fps is the frame time).
constexpr int kMaxFps = 1000;

}  // namespace

RawImageAnim::RawImageAnim() : random_(engine::Random::Default().NextUInt()) {}

// Copies all of the animator's state but the generator, which gets a seed of its own; with a
// copied generator the clones would draw the same rests and blink in step.
RawImageAnim::RawImageAnim(const RawImageAnim& other)
    : engine::Component(other),
      fd(other.fd),
      sd(other.sd),
      img(other.img),
      pause(other.pause),
      curIdx(other.curIdx),
      isVert(other.isVert),
      backPlay(other.backPlay),
      frames(other.frames),
      fps(other.fps),
      frameW(other.frameW),
      frameH(other.frameH),
      startU(other.startU),
      startV(other.startV),
      width(other.width),
      height(other.height),
      randMin(other.randMin),
      randMax(other.randMax),
      nextAnimRest(other.nextAnimRest),
      frameDelta(other.frameDelta),
      frameChangeRest(other.frameChangeRest),
      curRc(other.curRc),
      edgeWidth(other.edgeWidth),
      edgeHeight(other.edgeHeight),
      edge(other.edge),
      marginx(other.marginx),
      marginxpixel(other.marginxpixel),
      fw(other.fw),
      fh(other.fh),
      faceMode(other.faceMode),
      imgName(other.imgName),
      mouthMode(other.mouthMode),
      random_(engine::Random::Default().NextUInt()) {}

// The copied reference still names the source's picture; without the mapping a clone would move
// the window of the original.
void RawImageAnim::OnCloned(const engine::CloneMap& map) { img = map.Map(img); }

RawImageAnim::Part RawImageAnim::PartOf() const {
  const std::string& name = Owner().Name();
  if (name == "mouth") return Part::Mouth;
  if (name == "eye") return Part::Eye;
  return Part::Other;
}

// A key lives in one dictionary at a time, the latest text deciding which: "min:2" stores a number
// and drops an earlier word under "min". Infinity and NaN are stored as words, so Number reports
// them instead of passing them on.
void RawImageAnim::Merge(std::string_view args) {
  if (args.empty()) return;
  for (auto& [key, value] : AVGUtils::str2dict(args)) {
    std::optional<float> number = AVGUtils::ParseFloat(value);
    if (number && std::isfinite(*number)) {
      sd.erase(key);
      fd[key] = *number;
    } else {
      if (auto it = fd.find(key); it != fd.end()) fd.erase(it);
      sd[key] = std::move(value);
    }
  }
}

// The pointer leads into fd and holds only until a Merge erases that key. Null means absent or not
// a number, and callers then leave their field as it was.
const float* RawImageAnim::Number(std::string_view key) const {
  if (auto it = fd.find(key); it != fd.end()) return &it->second;
  if (auto it = sd.find(key); it != sd.end())
    Log::Plain::Error(engine::Format("RawImageAnim {0}: \"{1}:{2}\" needs a number; skipped", Owner().Name(), key,
                                     it->second));
  return nullptr;
}

// Gives 1 for true, 0 for false and -1 for absent or unusable; the callers test for >= 0 so that
// -1 keeps the current setting.
int RawImageAnim::Bool(std::string_view key) const {
  auto it = sd.find(key);
  if (it == sd.end()) {
    if (fd.count(key))
      Log::Plain::Error(engine::Format("RawImageAnim {0}: \"{1}\" needs true or false; skipped", Owner().Name(), key));
    return -1;
  }
  if (EqualsNoCase(it->second, "true")) return 1;
  if (EqualsNoCase(it->second, "false")) return 0;
  Log::Plain::Error(engine::Format("RawImageAnim {0}: \"{1}:{2}\" needs true or false; skipped", Owner().Name(), key,
                                   it->second));
  return -1;
}

// Reads the merged keys, not just the newest text. A "frame:2" given once therefore selects frame
// 2 and pauses again at each later Execute, and an "fps" key replaces the rate that activeMouth
// had set.
void RawImageAnim::ReadBaseKeys() {
  if (int b = Bool("vert"); b >= 0) isVert = b == 1;
  if (const float* v = Number("frames")) {
    const int n = RoundHalfEven(*v);
    if (n < 1 || n > kMaxFrames)
      Log::Plain::Error(engine::Format("RawImageAnim {0}: frames {1} is outside 1..{2}; skipped", Owner().Name(), n,
                                       kMaxFrames));
    else
      frames = n;
  }
  // The lower limit of 1 also protects the division that gives frameDelta further down.
  if (const float* v = Number("fps")) {
    const int n = RoundHalfEven(*v);
    if (n < 1 || n > kMaxFps)
      Log::Plain::Error(
          engine::Format("RawImageAnim {0}: fps {1} is outside 1..{2}; skipped", Owner().Name(), n, kMaxFps));
    else
      fps = n;
  }
  if (int b = Bool("back"); b >= 0) backPlay = b == 1;
  if (const float* v = Number("min")) randMin = Clamp(*v);
  if (const float* v = Number("max")) randMax = Clamp(*v);
  if (int b = Bool("mouth"); b >= 0) mouthMode = b == 1;
  if (int b = Bool("face"); b >= 0) faceMode = b == 1;
  if (const float* v = Number("edge")) edge = Truncate(Clamp(*v));
  if (const float* v = Number("marginx")) marginx = Truncate(Clamp(*v));
  // Ends a rest that is still running, so the loop goes on with the next step.
  if (int b = Bool("next"); b == 1) nextAnimRest = -1;
  if (const float* v = Number("frame")) {
    curIdx = RoundHalfEven(*v);
    if (curIdx >= 0) pause = true;
  }
  // A frame asked for beyond the strip would show texture outside it; any
  // negative frame means none asked for.
  if (curIdx >= frames) curIdx = frames - 1;
  // All negative indexes become -1, the single value for no frame chosen.
  if (curIdx < -1) curIdx = -1;
  // At 12 frames a second this is about 0.083 seconds. The countdown starts anew, so each read
  // gives the current frame its full time again.
  frameDelta = 1.0f / static_cast<float>(fps);
  frameChangeRest = frameDelta;
  // Keeps the range for the random rest in order: "min:3" with max still at 0 makes both 3, a
  // fixed rest of three seconds.
  if (randMax < randMin) randMax = randMin;
  if (auto it = sd.find("imgName"); it != sd.end()) imgName = it->second;
}

// Order matters here: the edge and margin fractions are taken from the texture's own size, and
// only then may "w" and "h" replace width and height, which all later fractions and the final
// rectangle use.
void RawImageAnim::ReadPositionKeys() {
  engine::RawImage* image = img.Get();
  engine::GameObject& obj = Owner();
  float x = 0, y = 0;
  // Without a usable texture the earlier size stays, 100 by 100 at first, so the divisions below
  // never meet a zero.
  if (image && image->GetTexture() && image->GetTexture()->Width() > 0 && image->GetTexture()->Height() > 0) {
    width = static_cast<float>(image->GetTexture()->Width());
    height = static_cast<float>(image->GetTexture()->Height());
  }
  edgeWidth = static_cast<float>(edge) / width;
  edgeHeight = static_cast<float>(edge) / height;
  marginxpixel = static_cast<float>(marginx) / width;
  if (const float* v = Number("x")) x = Clamp(*v);
  if (const float* v = Number("y")) y = Clamp(*v);
  if (const float* v = Number("w")) {
    if (*v >= 1) {
      width = Clamp(*v);
    } else {
      Log::Plain::Error(engine::Format("RawImageAnim {0}: w {1} is no width; skipped", obj.Name(), *v));
    }
  }
  if (const float* v = Number("h")) {
    if (*v >= 1) {
      height = Clamp(*v);
    } else {
      Log::Plain::Error(engine::Format("RawImageAnim {0}: h {1} is no height; skipped", obj.Name(), *v));
    }
  }
  const float* frameWidth = Number("fw");
  const float* frameHeight = Number("fh");
  if (frameWidth) frameW = Clamp(*frameWidth) / width;
  if (frameHeight) frameH = Clamp(*frameHeight) / height;
  if (const float* v = Number("startX")) startU = Clamp(*v) / width;
  const Part part = PartOf();
  if (const float* startY = Number("startY")) {
    if (!frameHeight) {
      // The row is measured from the top down to the frame's foot; without
      // the frame's height there is no foot.
      Log::Plain::Error(engine::Format("RawImageAnim {0}: startY without fh; the strip's row is kept", obj.Name()));
    } else {
      // The key counts down from the top while the window's v counts up from the bottom. With
      // height 1000, fh 100 and startY 200 the frame's foot is at 700, so startV is 0.7; an eye
      // with edge 1 starts at 0.699.
      const float fromBottom = height - (Clamp(*frameHeight) + Clamp(*startY));
      startV = (part == Part::Eye ? fromBottom - static_cast<float>(edge) : fromBottom) / height;
    }
  }
  // The division is between ints: an edge of 4 shifts the picture by 2, the default edge of 1 by
  // nothing.
  if (part == Part::Mouth) y += static_cast<float>(edge / 2);
  if (part == Part::Eye) y -= static_cast<float>(edge / 2);
  // Both sides lose an edge in width. In height an eye or mouth loses only one edge, other
  // pictures two; ShowFrame's starting v has to agree with this.
  fw = frameW - 2 * edgeWidth;
  fh = part == Part::Other ? frameH - 2 * edgeHeight : frameH - edgeHeight;
  // Raises the picture by half of the height the frame lacks: a frame half as tall as a 1000 pixel
  // sheet moves up by 250.
  if (faceMode) y += (1 - frameH) * height * 0.5f;
  obj.SetAnchoredPosition({x, y});
  obj.SetRectSize({fw * width, fh * height});
}

void RawImageAnim::ApplyState() {
  // Without the key the pause stays as it is. "show" and "hide" only switch the object, while any
  // word not listed here, such as "play", resumes the strip.
  auto it = sd.find("state");
  if (it == sd.end()) return;
  const std::string& state = it->second;
  if (state == "stop") {
    pause = true;
  } else if (state == "show") {
    Owner().SetActive(true);
  } else if (state == "hide") {
    Owner().SetActive(false);
  } else {
    pause = false;
  }
}

void RawImageAnim::Init(std::shared_ptr<engine::Texture> texture, std::string_view args) {
  Merge(args);
  engine::RawImage* image = Owner().GetComponent<engine::RawImage>();
  if (!image) image = Owner().AddComponent<engine::RawImage>();
  img = image;
  if (image && texture) image->SetTexture(std::move(texture));
  Owner().MakeRect();
  ReadBaseKeys();
  ReadPositionKeys();
  nextAnimRest = -1;
  // In mouth mode the strip opens on the end frame, so it looks at rest until activeMouth sends it
  // back to the first frame.
  const int first = mouthMode ? endFrame() : (curIdx >= 0 ? curIdx : firstFrame());
  ShowFrame(first);
  ApplyState();
}

// Since the position keys are not read here, a changed "edge" or "marginx" updates its field, but
// the window keeps the old trim until the next Init.
void RawImageAnim::Execute(std::string_view args) {
  Merge(args);
  ReadBaseKeys();
  ApplyState();
}

void RawImageAnim::activeMouth(float delay, int newFps) {
  if (newFps < 1 || newFps > kMaxFps || !std::isfinite(delay)) {
    Log::Plain::Error(engine::Format("RawImageAnim {0}: activeMouth({1}, {2}) is no run; ignored", Owner().Name(),
                                     delay, newFps));
    return;
  }
  fps = newFps;
  frameDelta = 1.0f / static_cast<float>(fps);
  // The pause is left alone, so a stopped animator does not start its run until it is resumed.
  curIdx = firstFrame();
  frameChangeRest = delay;
}

// Three frames played backwards go 2, 1, 0 and then 2 again.
int RawImageAnim::nextFrameIndex() const {
  int next = backPlay ? curIdx - 1 : curIdx + 1;
  if (next < 0) next = frames - 1;
  if (next >= frames) next = 0;
  return next;
}

void RawImageAnim::ShowFrame(int i) {
  curIdx = i;
  float u = 0, v = 0;
  const float fi = static_cast<float>(i);
  const Part part = PartOf();
  // A vertical strip is read from the top: with startV 0, frameH 0.25 and no edge, frame 1 has v =
  // 1 - 0.25 - 0.25 = 0.5, the second quarter from the top. A horizontal one moves right by a
  // frame width each time, plus the margin for eyes and mouths.
  if (isVert) {
    u = startU + edgeWidth;
    v = startV + 1 - fi * frameH - frameH + (part == Part::Eye ? 0 : edgeHeight);
  } else {
    u = startU + fi * frameW + (part == Part::Other ? 0 : fi * marginxpixel) + edgeWidth;
    v = startV + edgeHeight;
  }
  curRc = {u, v, fw, fh};
  if (engine::RawImage* image = img.Get()) image->SetUvRect(curRc);
}

void RawImageAnim::Update() { Step(engine::Time::DeltaTime()); }

void RawImageAnim::Step(float dt) {
  if (pause) return;
  if (mouthMode)
    MouthStep(dt);
  else
    LoopStep(dt);
}

void RawImageAnim::LoopStep(float dt) {
  if (frames <= 1) return;
  // Counts the rest down on the end frame. The step that finishes it also returns, so the strip
  // moves on with a later step.
  if (nextAnimRest > 0) {
    nextAnimRest -= dt;
    return;
  }
  frameChangeRest -= dt;
  if (frameChangeRest >= 0) return;
  // The overshoot is dropped: a slow frame never makes the strip catch up.
  frameChangeRest = frameDelta;
  ShowFrame(nextFrameIndex());
  if (isFrameEnd()) {
    // A negative "min" means the strip plays once and then stays paused on its end frame.
    if (randMin < 0)
      pause = true;
    else
      nextAnimRest = random_.Range(randMin, randMax);
  }
}

void RawImageAnim::MouthStep(float dt) {
  // Covers -1, where no frame has been chosen yet, and an index the strip no longer has.
  if (curIdx < 0 || curIdx >= frames) curIdx = endFrame();
  // Only the window moves; showing the same frame again costs a store.
  ShowFrame(curIdx);
  if (frameChangeRest < 0 && isFrameEnd()) return;  // holding: nothing to count down
  frameChangeRest -= dt;
  if (frameChangeRest >= 0) return;
  if (!isFrameEnd()) {
    frameChangeRest = frameDelta;
    // Drawn by the ShowFrame at the top of the next step. After activeMouth(0.1, 10) a strip of
    // three shows frame 0 for about 0.1 seconds, frame 1 for as long, and then stays on frame 2
    // once the countdown has gone below zero.
    curIdx = nextFrameIndex();
  }
}

}  // namespace avg
