#pragma once
// The save and load form (Menu layer): a title ("SaveText" or "LoadText"),
// one vertical recycling list of slot cells fed from the SaveLoadItem pool,
// a back button and a background that swallows taps. It shows the page data
// its system hands it and forwards clicks; it survives close-all and
// unload-all (only its back button, a load and the back key unload it).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RecyclingScrollView;
struct Sprite;
}  // namespace engine

namespace avg {

struct SaveLoadViewModel;

class UISaveLoad : public BaseUIForm {
 public:
  // HideOther at the title (the title hides under it), Normal in a story
  // (the in-game menu stays under it).
  UIFormShowMode GetFormShowMode() const override;
  bool isAutoClear() const override { return false; }
  void Collect() override;
  void Display() override;
  // The list is taken back to its pool, which goes, and the icon lookup is
  // detached.
  void Hiding() override;
  // Only shows the form again; the cells are not rebuilt.
  void Redisplay() override;

  void Refresh(const SaveLoadViewModel& viewdata);
  // The sprite of the icon image under `name`, or none.
  std::shared_ptr<engine::Sprite> GetImgSpriteByName(std::string_view name) const;

  engine::RecyclingScrollView* ScrollView() const { return m_ScrollView.Get(); }
  // The view type of the last refresh (0 save, 1 load).
  int ViewType() const { return m_viewType; }

  engine::Ref<engine::GameObject> m_LoadTextTransf;
  engine::Ref<engine::GameObject> m_SaveTextTransf;
  engine::Ref<engine::RecyclingScrollView> m_ScrollView;
  engine::Ref<engine::GameObject> m_ScrollBar;
  engine::Ref<engine::GameObject> m_itemPre;
  engine::Ref<engine::Button> BtnReturn;
  engine::Ref<engine::Button> BtnBG;
  std::map<std::string, engine::Ref<engine::Image>, std::less<>> m_ItemIconGroup;

 private:
  void AttachIcons();
  int m_viewType = 0;
};

}  // namespace avg
