#pragma once
// What the colour and fade animations act on: the canvas groups, graphics
// (images, raw images, texts), outlines and sprite renderers of one object,
// or of an object and its active descendants.
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Graphic;
class Outline;
class SpriteRenderer;
}  // namespace engine

namespace avg::AnimTargets {

struct Painted {
  std::vector<engine::CanvasGroup*> groups;
  std::vector<engine::Graphic*> graphics;
  std::vector<engine::Outline*> outlines;
  std::vector<engine::SpriteRenderer*> sprites;
  bool Empty() const { return groups.empty() && graphics.empty() && outlines.empty() && sprites.empty(); }
};

// The object's own components, or (withDescendants) those of the object and
// its descendants that are active (includeInactive: all of them).
Painted Collect(const engine::GameObject& object, bool withDescendants, bool includeInactive = false);

// Each coloured component gets `start` now and joins a colour tween to `end`
// (canvas groups have no colour and are left out).
void JoinColor(engine::Sequence& seq, const Painted& p, engine::Color start, engine::Color end, float duration,
               engine::Ease ease);
// Each component gets alpha `start` now (keeping its colour; with
// byCurrent it keeps its present alpha) and joins an alpha tween to `end`.
void JoinFade(engine::Sequence& seq, const Painted& p, float start, float end, float duration, engine::Ease ease,
              bool byCurrent = false, float delay = 0);

}  // namespace avg::AnimTargets
