/*
 * Builds and runs the in-game menu form. Collect resolves the template's parts and wires the
 * buttons and animation events. Display calls RefreshView, which reads the unlock states, starts
 * the matching show animation and raises the mask until that animation reports its end. A click on
 * the background raises the mask again and starts the hide animation, whose completion event
 * closes the form. The other buttons hand over to systems found in the registry and do not close
 * the menu themselves.
 */
#include "src/screens/menu/UIMenu.h"

#include <array>
#include <functional>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/dictionary/DictionarySystem.h"
#include "src/extras/feeling/FeelingSystem.h"
#include "src/extras/marching/MarchingSystem.h"
#include "src/screens/settings/GameSettingSystem.h"
#include "src/screens/menu/MenuSystem.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/screens/menu/UIMenuEvent.h"
#include "src/sound/SoundManager.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/FormParts.h"

namespace avg {

namespace {

// The deep search lets Collect ask for parts by bare name, wherever they sit under the root.
constexpr FormParts kParts{.missingChild = "[UIMenu] The template has no button \"{0}\"",
                           .search = FormParts::Search::Deep};

// Through the button's sound companion (added, silent, when the template has
// none), so the sound plays after the handler.
void BindWithSound(engine::Button* btn, std::function<void()> handler) {
  if (!btn) return;
  // An existing companion is reused, so a sound set up on the template stays in force.
  ButtonSoundEffect* sound = btn->Owner().GetComponent<ButtonSoundEffect>();
  if (!sound) sound = btn->Owner().AddComponent<ButtonSoundEffect>();
  sound->AddBtnClick(std::move(handler));
}

// For buttons that get no sound companion: the two special ones play their own sound, and the
// background and the mask are bound without any.
void BindPlain(engine::Button* btn, std::function<void()> handler) {
  if (btn) btn->OnClick().AddListener(std::move(handler));
}

void PlaySpecialSound() {
  if (SoundManager* sound = GameRegistry::Get<SoundManager>())
    sound->PlaySound(ENUM_SOUNDTYPE::effect, UIMenu::kSpecialButtonSound);
}

}  // namespace

// The two flags give four cases: chapters alone yield 4, affection alone yields 3, both yield 1
// and neither yields 2.
int UIMenu::AniTypeOf(bool chapterUnlocked, bool affectionUnlocked) {
  if (chapterUnlocked) return affectionUnlocked ? kAniAllUnlock : kAniOnlyMarchingUnlock;
  return affectionUnlocked ? kAniOnlyFeelingUnlock : kAniAllLock;
}

int UIMenu::FeelingState() {
  const FeelingSystem* feeling = GameRegistry::Get<FeelingSystem>();
  // Without a feeling system the result is 0, which the callers treat as locked because they test
  // for exactly 1.
  return feeling ? feeling->GetFeelingState() : 0;
}

void UIMenu::Collect() {
  CurrentUIType().UIForms_Type = UIFormType::Menu;
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  engine::GameObject* root = transform();
  // The form type and show mode are set before this check, so they hold even when there is no root
  // to collect from.
  if (!root) return;
  BtnReturn = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Title"));
  BtnClose = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "bg"));
  BtnFeeling = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Duishilu"));
  BtnSave = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Save"));
  BtnLoad = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Load"));
  BtnSetting = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Setting"));
  BtnXingjunlu = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Xingjunlu"));
  BtnDictionary = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Dictionary"));
  m_btnMask = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Mask"));
  m_UIAni = engine::Ref<engine::Animator>(root->GetComponent<engine::Animator>());
  if (!m_UIAni) Log::Error("[UIMenu] No animator on {0}: the menu shows and closes without animation", root->Name());

  UIMenuEvent::RegisterMessages();
  UIMenuEvent* events = root->GetComponent<UIMenuEvent>();
  // The receiver is added when the template lacks it; without one the completion events would find
  // no handler and the mask would stay up.
  if (!events) events = root->AddComponent<UIMenuEvent>();
  menuevent = engine::Ref<UIMenuEvent>(events);
  // The form lives as long as its object, and the handlers only run from
  // that object, so they may hold the form itself.
  events->OnShowCompleteEventByAllLock = [this] { OnShowAniComplete(); };
  // The OnlyMarchingUnlock pair also serves the affection-only clips, because UIMenuEvent forwards
  // their events to it.
  events->OnShowCompleteEventByOnlyMarchingUnlock = [this] { OnShowAniComplete(); };
  events->OnShowCompleteEventByAllUnlock = [this] { OnShowAniComplete(); };
  events->OnHideCompleteEventByAllLock = [this] { OnCloseAniComplete(); };
  events->OnHideCompleteEventByOnlyMarchingUnlock = [this] { OnCloseAniComplete(); };
  events->OnHideCompleteEventByAllUnlock = [this] { OnCloseAniComplete(); };

  BindWithSound(BtnReturn.Get(), [this] { OnReturnClick(); });
  BindWithSound(BtnSetting.Get(), [this] { OnSettingClick(); });
  BindWithSound(BtnSave.Get(), [this] { OnSaveClick(); });
  BindWithSound(BtnLoad.Get(), [this] { OnLoadClick(); });
  BindWithSound(BtnDictionary.Get(), [this] { OnDictionaryClick(); });
  BindPlain(BtnFeeling.Get(), [this] { OnFeelingClick(); });
  BindPlain(BtnXingjunlu.Get(), [this] { OnXingJunLuClick(); });
  BindPlain(BtnClose.Get(), [this] { OnCloseClick(); });
  BindPlain(m_btnMask.Get(), [this] { OnMaskClick(); });
}

void UIMenu::Display() {
  BaseUIForm::Display();
  RefreshView();
}

void UIMenu::Hiding() { BaseUIForm::Hiding(); }

// Unlike Display, this override adds no RefreshView of its own, so it neither rereads the unlock
// states nor restarts the show animation.
void UIMenu::Redisplay() { BaseUIForm::Redisplay(); }

void UIMenu::RefreshView() {
  const MarchingSystem* chapters = GameRegistry::Get<MarchingSystem>();
  // A missing chapter system counts as locked, just as a missing feeling system does.
  const bool chapter = chapters && chapters->GetMarchingLockState();
  const bool affection = FeelingState() == 1;
  if (engine::Button* b = BtnXingjunlu.Get()) b->SetEnabled(chapter);
  if (engine::Button* b = BtnFeeling.Get()) b->SetEnabled(affection);
  if (engine::Animator* ani = m_UIAni.Get()) {
    // A menu shown again starts its show from the beginning, whatever the
    // last opening left the animator in.
    ani->SetEnabled(true);
    // OnCloseClick leaves "ishide" true until the hide animation completes, so it is cleared
    // before the animator is sent back to idle.
    ani->SetBool("ishide", false);
    ani->Play("idle");
    // Set after the return to idle, this selects the show animation: with chapters locked and
    // affection unlocked the value is 3.
    ani->SetInteger("anitype", AniTypeOf(chapter, affection));
  }
  // With an animator the mask stays up until OnShowAniComplete, so a show clip that raises no
  // completion event would leave the menu blocked.
  SetMask(true);
  // Without an animator no show-complete event comes: the menu is usable at once.
  if (!m_UIAni) SetMask(false);
}

void UIMenu::SetMask(bool shown) {
  if (engine::Button* mask = m_btnMask.Get()) mask->Owner().SetActive(shown);
}

// Reports the mask object's own active flag, and false when the template has no mask.
bool UIMenu::MaskShown() const {
  const engine::Button* mask = m_btnMask.Get();
  return mask && mask->Owner().ActiveSelf();
}

void UIMenu::OnShowAniComplete() { SetMask(false); }

void UIMenu::OnCloseClick() {
  engine::Animator* ani = m_UIAni.Get();
  // With no animator there is no hide-complete event to wait for, so the form closes at once.
  if (!ani) {
    CloseUIForm();
    return;
  }
  ani->SetEnabled(true);
  // The mask keeps a second click from restarting the close, or from opening a screen, while the
  // hide animation plays.
  SetMask(true);
  ani->SetBool("ishide", true);
  // Zero lies outside the show values 1 to 4. The form itself is still open after this line;
  // OnCloseAniComplete closes it.
  ani->SetInteger("anitype", kAniHide);
}

void UIMenu::OnCloseAniComplete() {
  // The mask and the flag are put back before the form closes, so the next opening does not
  // inherit the hiding state.
  SetMask(false);
  if (engine::Animator* ani = m_UIAni.Get()) ani->SetBool("ishide", false);
  CloseUIForm();
}

void UIMenu::OnReturnClick() {
  // Despite its name, CloseUIMenu only asks the question; the menu is left as it is until the
  // player answers yes.
  if (MenuSystem* menu = GameRegistry::Get<MenuSystem>()) menu->CloseUIMenu();
  else Log::Error("[UIMenu] No menu system to ask whether to return to the title");
}

void UIMenu::OnSettingClick() {
  if (GameSettingSystem* settings = GameRegistry::Get<GameSettingSystem>())
    settings->ShowUISetting(ENUM_SETTING_CATALOGUE::GameSetting);
  else Log::Error("[UIMenu] No settings system to open the settings screen");
}

void UIMenu::OnSaveClick() {
  if (SaveLoadSystem* saves = GameRegistry::Get<SaveLoadSystem>()) saves->OpenSaveView();
  else Log::Error("[UIMenu] No save and load system to open the save screen");
}

void UIMenu::OnLoadClick() {
  if (SaveLoadSystem* saves = GameRegistry::Get<SaveLoadSystem>()) saves->OpenLoadView();
  else Log::Error("[UIMenu] No save and load system to open the load screen");
}

void UIMenu::OnDictionaryClick() {
  if (DictionarySystem* glossary = GameRegistry::Get<DictionarySystem>()) glossary->ShowDicUI();
  else Log::Error("[UIMenu] No glossary to open");
}

void UIMenu::OnFeelingClick() {
  // The button is inert while locked; a call past it is ignored too.
  if (FeelingState() != 1) return;
  // This button was bound without a sound companion, so the sound is played here, after the lock
  // test, and a locked call stays silent.
  PlaySpecialSound();
  if (FeelingSystem* feeling = GameRegistry::Get<FeelingSystem>()) feeling->OpenFeelingUI();
}

// Unlike OnFeelingClick, this does not test the lock again: it relies on RefreshView having
// disabled the button while chapters are locked.
void UIMenu::OnXingJunLuClick() {
  PlaySpecialSound();
  if (MarchingSystem* chapters = GameRegistry::Get<MarchingSystem>()) chapters->StartOpenUIView();
}

}  // namespace avg
