#pragma once
// The in-game menu on the Menu layer: return to title, settings, save,
// load, glossary, affection and chapter buttons over a full-screen "bg"
// that closes it. Its root animator plays one of four show animations by
// what the player has unlocked ("anitype" 1 to 4) and a hide animation
// before the menu closes; while either plays, "Mask" swallows every click.
// The screens it opens stand over it, and it is there again when they close.
#include <cstdint>

#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace avg {

class UIMenuEvent;

class UIMenu : public BaseUIForm {
 public:
  // The sound the affection and chapter buttons play themselves.
  static constexpr std::uint32_t kSpecialButtonSound = 484;

  // "anitype" by unlock state (0 while hiding).
  static constexpr int kAniHide = 0;
  static constexpr int kAniAllUnlock = 1;
  static constexpr int kAniAllLock = 2;
  static constexpr int kAniOnlyFeelingUnlock = 3;
  static constexpr int kAniOnlyMarchingUnlock = 4;
  static int AniTypeOf(bool chapterUnlocked, bool affectionUnlocked);

  // The affection screen's unlock: 1 at the first route character whose
  // roster flag reads 1, else 0.
  static int FeelingState();

  bool isOpenMask() const override { return false; }
  void Collect() override;
  void Display() override;
  void Hiding() override;
  void Redisplay() override;

  void OnReturnClick();
  void OnSettingClick();
  void OnSaveClick();
  void OnLoadClick();
  void OnDictionaryClick();
  void OnFeelingClick();
  void OnXingJunLuClick();
  // "bg": starts the hide animation.
  void OnCloseClick();
  void OnMaskClick() {}
  void OnShowAniComplete();
  void OnCloseAniComplete();
  // Reads the unlock states, sets both special buttons and "anitype", and
  // raises the mask for the show animation.
  void RefreshView();

  bool MaskShown() const;

  engine::Ref<engine::Button> BtnReturn;
  engine::Ref<engine::Button> BtnClose;
  engine::Ref<engine::Button> BtnFeeling;
  engine::Ref<engine::Button> BtnSave;
  engine::Ref<engine::Button> BtnLoad;
  engine::Ref<engine::Button> BtnSetting;
  engine::Ref<engine::Button> BtnXingjunlu;
  engine::Ref<engine::Button> BtnDictionary;
  engine::Ref<UIMenuEvent> menuevent;
  engine::Ref<engine::Button> m_btnMask;
  engine::Ref<engine::Animator> m_UIAni;

 private:
  void SetMask(bool shown);
};

}  // namespace avg
