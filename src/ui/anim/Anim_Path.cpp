/*
 * Reads a list of points from a template and sends an object along them as one tween. LoadFields
 * clears usable_ when the target or a point cannot be read, and Play then does nothing. Start
 * calls Play if PlayOnStart is set; a later call to Play kills the object's tweens and sets out
 * again from the first point.
 */
#include "src/ui/anim/Anim_Path.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "src/core/Log.h"
#include "src/ui/anim/AnimFields.h"

namespace avg {

void Anim_Path::LoadFields(const engine::TemplateFields& f) {
  if (auto t = AnimFields::ReadTarget(f, "target", target)) {
    target = *t;
  } else {
    usable_ = false;
  }
  PlayOnStart = f.Bool("PlayOnStart", PlayOnStart);
  LoopThisAnim = f.Bool("LoopThisAnim", LoopThisAnim);
  AnimLoopType = AnimFields::ReadLoopType(f, "AnimLoopType", AnimLoopType);
  UseWorldPos = f.Bool("UseWorldPos", UseWorldPos);
  Duration = f.Float("Duration", Duration);
  Pathtype = static_cast<engine::PathType>(f.Int("Pathtype", static_cast<int>(Pathtype)));
  ClosePath = f.Bool("ClosePath", ClosePath);
  Paths.clear();
  const nlohmann::json& points = f.Json("Paths");
  if (points.is_array()) {
    for (const auto& p : points) {
      // One bad entry bars the whole path from playing, but the loop goes on so that each bad
      // entry gets its own log line.
      if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) {
        Log::Plain::Error("[Anim_Path] " + f.Owner().HierarchyPath() + ": a point of \"Paths\" is not [x, y, z]");
        usable_ = false;
        continue;
      }
      // The third number is optional: [3, 4] becomes the point (3, 4, 0).
      Paths.push_back({p[0].get<float>(), p[1].get<float>(), p.size() > 2 && p[2].is_number() ? p[2].get<float>() : 0});
    }
  }
}

void Anim_Path::Start() {
  if (PlayOnStart) Play();
}

void Anim_Path::Play() {
  engine::GameObject* obj = target ? target.Get() : OwnerPtr();
  if (!usable_ || !obj) return;
  if (Paths.empty()) {
    Log::Plain::Warning("[Anim_Path] " + obj->HierarchyPath() + ": no points to follow");
    return;
  }
  // Older tweens are killed before the object is placed, so that none of them moves it off the
  // first point.
  engine::TweenManager::Kill(obj, false);
  if (UseWorldPos) {
    obj->SetPosition(Paths.front());
  } else {
    obj->SetLocalPosition(Paths.front());
  }
  // The object stands on the first point; the path goes on through the rest
  // (a single point is a path that stays there).
  std::vector<engine::Vec3> rest(Paths.size() > 1 ? Paths.begin() + 1 : Paths.begin(), Paths.end());
  engine::PathOptions options;
  options.type = Pathtype;
  options.closed = ClosePath;
  options.resolution = 5;
  engine::Tween t = UseWorldPos ? engine::Tween::Path(obj, std::move(rest), Duration, options)
                                : engine::Tween::LocalPath(obj, std::move(rest), Duration, options);
  if (LoopThisAnim) t.SetLoops(-1, AnimLoopType);
  engine::Ref<Anim_Path> self(this);
  // The callback is looked up when the tween ends, so SetOnComplete still counts after Play; the
  // Ref covers a component destroyed before then.
  t.OnComplete([self] {
    if (Anim_Path* a = self.Get())
      if (a->completeCallBack) a->completeCallBack();
  });
}

}  // namespace avg
