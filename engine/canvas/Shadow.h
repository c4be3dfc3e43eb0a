#pragma once
// Text and image effects drawn under the graphic: a shadow is one copy
// offset by the effect distance; an outline is four copies offset by
// (+-x, +-y). The renderer draws every enabled Shadow/Outline on the object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Shadow : public Component {
 public:
  Color EffectColor() const { return color_; }
  void SetEffectColor(Color c) { color_ = c; }
  Vec2 EffectDistance() const { return distance_; }
  void SetEffectDistance(Vec2 d) { distance_ = d; }
  // When on, the copies' alpha is also multiplied by the graphic's alpha.
  bool UseGraphicAlpha() const { return useGraphicAlpha_; }
  void SetUseGraphicAlpha(bool on) { useGraphicAlpha_ = on; }
  virtual bool IsOutline() const { return false; }

 private:
  Color color_{0, 0, 0, 0.5f};
  Vec2 distance_{1, -1};
  bool useGraphicAlpha_ = true;
};

class Outline : public Shadow {
 public:
  bool IsOutline() const override { return true; }
};

}  // namespace engine
