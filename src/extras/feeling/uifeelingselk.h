#pragma once
// One character's affection: the tree and the love emblem of the value in
// the running play, the character's picture and name. Opened over the role
// selection; its back button unloads it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/extras/ExtrasForms.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace avg {

struct UIFeelingSelkViewData;

class uifeelingselk : public BaseUIForm {
 public:
  std::optional<std::vector<std::string>> GetPreLoadList() const override { return _preloadlist; }
  void Collect() override;
  void Display() override;
  void Redisplay() override;
  void RefreshView(const UIFeelingSelkViewData* view);
  void OnBackClick();

  engine::Image* Tree() const { return m_TreeImg.Get(); }
  engine::Image* Chara() const { return m_CharaImg.Get(); }
  engine::Image* Love() const { return m_LoveImg.Get(); }
  engine::Image* Name() const { return m_RoleNameImg.Get(); }

 private:
  engine::Ref<engine::Image> m_TreeImg;
  engine::Ref<engine::Image> m_CharaImg;
  engine::Ref<engine::Image> m_LoveImg;
  engine::Ref<engine::Image> m_RoleNameImg;
  engine::Ref<engine::Button> m_BtnBack;
  std::vector<std::string> _preloadlist{"image/ui/feeling/cha", "image/ui/feeling/tree"};
  PictureRequests m_charaRequests;
  PictureRequests m_treeRequests;
};

}  // namespace avg
