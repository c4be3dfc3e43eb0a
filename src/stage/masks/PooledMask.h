#pragma once
// What the fade and slide masks share. Both are pooled, both remember the
// mask made last (made or copied) until the run ends, and a pool whose
// template is bare gives its masks a plain shape, telling so once a run.
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine { class RawImage; }

namespace avg {

// The run state of one kind of mask. A mask's .cpp instantiates it
// explicitly, which registers its end-of-run reset with the others.
template <typename Mask>
class MaskRunState {
 public:
  static Mask* Latest() { return state_.latest.Get(); }
  static void SetLatest(Mask* mask) { state_.latest = engine::Ref<Mask>(mask); }
  // True the first time it is asked in a run: the bare-template notice is due.
  static bool FirstNotice() { return !std::exchange(state_.noticed, true); }

 private:
  struct State {
    engine::Ref<Mask> latest;
    bool noticed = false;
  };
  static inline State state_;
  static inline const bool endsWithTheRun_ = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { state_ = {}; });
};

// Where a made mask image sits in its mask.
enum class MaskImageLayout {
  FillsMask,  // stretched over the whole mask
  Centred,    // anchored at the centre; the slide tweens size and place it
};

// The raw image of the mask's child "Image"; null when there is none.
engine::RawImage* MaskImageOf(engine::GameObject* obj);
// A bare object without a rectangle gets a centred one.
void CentreMaskRect(engine::GameObject& obj);
// The child "Image" (made when there is none) laid out as asked, with an
// opaque black raw image that takes no taps; returns that image.
engine::RawImage* AddPlainMaskImage(engine::GameObject& obj, MaskImageLayout layout);

}  // namespace avg
