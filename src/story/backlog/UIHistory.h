#pragma once
// The back-log form (Menu layer): one vertical recycling list of entries fed
// from the HistoryItem pool, a back button, a voice button (shown for an
// entry with a voice) and a jump button (shown for a line older than the
// newest). It survives close-all; its back button, a confirmed jump and the
// back key close it.
#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class RecyclingScrollView;
}  // namespace engine

namespace avg {

struct UIHistoryViewModel;

class UIHistory : public BaseUIForm {
 public:
  ~UIHistory() override;

  bool isAutoClear() const override { return false; }
  void Collect() override;
  void Display() override;
  void Hiding() override;
  void Redisplay() override;

  // Sets the pool up, hands the list its count and cell source, shows the
  // buttons and fills the cells so that the newest entry is in view.
  void FirshRefresh(const UIHistoryViewModel& viewmodel);
  void RefreshButton(bool isVoice, bool isJump);
  void OnBtnJumpClick();
  // Nothing: the list redraws through FirshRefresh and the system's redraw.
  void Refresh(const UIHistoryViewModel&) {}

  engine::RecyclingScrollView* ScrollView() const { return m_ScrollView.Get(); }

  engine::Ref<engine::RecyclingScrollView> m_ScrollView;
  engine::Ref<engine::GameObject> m_itemPre;
  engine::Ref<engine::Button> BtnBack;
  engine::Ref<engine::Button> BtnVoice;
  engine::Ref<engine::Button> BtnJump;

 private:
  void Detach();
  int m_buttonToken = 0;
};

}  // namespace avg
