#pragma once
// A mixed command of the older driver, by its "type": "image" (a picture
// from the bundle "path" laid out by the other keys), "prefab" (an effect
// template whose child "drive" plays an animation once), "particle" (a
// particle template, destroyed after "lifeTime" seconds when given),
// "jump2scene" (a scene jump to "name") and "setkey" (switch the key "key"
// on or off with "enable"). The template kind with a "drive" animator
// completes when that animation has played once; a jump of the story
// module to the older driver's scene "Game" completes once that scene has
// been played and left; every other kind completes in Do. It reports its end once when a batch of the story module runs it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "src/story/runner/ActionBase.h"

namespace engine {
class Animator;
class GameObject;
class TemplateAsset;
class Texture;
}  // namespace engine

namespace avg {

class MixAction : public ActionBase {
 public:
  explicit MixAction(std::string_view text = {});
  ~MixAction() override;

  void Prepare() override;
  void Do() override;
  void Update(float time) override;
  void End() override {}
  // The story module's task list asks for the load by setting the base
  // state to PreLoad; the older driver calls Prepare ahead itself.
  LoadingState GetLoadingState() const override {
    return loadState == LoadingState::NotLoading && ActionLoadingState == LoadingState::PreLoad ? LoadingState::PreLoad
                                                                                                 : loadState;
  }

  // Where effect templates go (the root's effect node); set by the wiring.
  static std::function<engine::GameObject*()>& EffectParent();

  // The name "prefab" gives its object: `path` without the extension after
  // its last "." when there is one, else `path` itself.
  static std::string PrefabName(std::string_view path);

  std::map<std::string, std::string> sdict;
  std::string path;
  std::string type = "image";
  LoadingState loadState = LoadingState::NotLoading;
  std::shared_ptr<engine::Texture> tex2d;
  std::shared_ptr<const engine::TemplateAsset> prefab;
  engine::Ref<engine::GameObject> aniObj;
  engine::Ref<engine::Animator> ani;

 private:
  void Finish();
  bool m_loading = false;
  bool m_reported = false;
  bool m_waitOlderScene = false;
  bool m_sawOlderScene = false;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace avg
