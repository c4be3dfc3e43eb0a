#include "src/screens/title/UIMain.h"

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/appreciate/UIAppreciate.h"
#include "src/extras/dictionary/DictionarySystem.h"
#include "src/screens/settings/GameSettingSystem.h"
#include "src/extras/marching/MarchingSystem.h"
#include "src/screens/title/MainViewSystem.h"
#include "src/screens/title/UIMainAnimatorController.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/screens/title/UIMainViewData.h"
#include "src/sound/SoundManager.h"
#include "src/state/IProcessTransfer.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/FormParts.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

// The chapter button plays this sound itself, before the screen opens.
constexpr std::uint32_t kChapterSound = 484;

constexpr FormParts kParts{.missingChild = "[UIMain] No button \"{0}\" under {1}"};

// Binds a click through the button's sound companion (added, silent, when
// the template has none), so the sound plays after the handler.
void BindWithSound(engine::Button* btn, std::function<void()> handler) {
  if (!btn) return;
  ButtonSoundEffect* sound = btn->Owner().GetComponent<ButtonSoundEffect>();
  if (!sound) sound = btn->Owner().AddComponent<ButtonSoundEffect>();
  sound->AddBtnClick(std::move(handler));
}

}  // namespace

void UIMain::Collect() {
  engine::GameObject* root = transform();
  if (!root) return;
  BtnStart = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "BtnList/BtnStart"));
  BtnQuit = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "BtnList/BtnQuit"));
  BtnContinue = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "BtnList/BtnContinue"));
  BtnSetting = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "BtnList/BtnSetting"));
  BtnXingjunlu = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "BtnList/BtnXingjunlu"));
  BtnDictionary = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "BtnList/BtnDictionary"));
  BtnShow = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "BtnList/BtnShow"));

  // The form lives as long as its object, and the handlers only run from
  // clicks on that object, so they may hold the form itself.
  BindWithSound(BtnStart.Get(), [this] { OnStartClick(); });
  BindWithSound(BtnContinue.Get(), [this] { OnLoadClick(); });
  BindWithSound(BtnSetting.Get(), [this] { OnSettingClick(); });
  if (engine::Button* btn = BtnXingjunlu.Get()) btn->OnClick().AddListener([this] { OnXingJunLuClick(); });
  BindWithSound(BtnDictionary.Get(), [this] { OnDictionaryClick(); });
  BindWithSound(BtnShow.Get(), [this] { OnAppreciationClick(); });
  BindWithSound(BtnQuit.Get(), [this] { OnQuitClick(); });

  UIMainAnimatorController* controller = root->AddComponent<UIMainAnimatorController>();
  controller->InitUI();
}

void UIMain::Display() {
  BaseUIForm::Display();
  Refresh();
}

void UIMain::Redisplay() {
  BaseUIForm::Redisplay();
  Refresh();
}

void UIMain::Refresh() {
  const UIMainViewData* view = std::any_cast<UIMainViewData>(&data);
  if (!view || view->ViewState != 1) return;
  isMarchingUnLock = view->MarchingLockState;
  engine::Button* btn = BtnXingjunlu.Get();
  if (!btn) return;
  btn->SetEnabled(isMarchingUnLock);
  // The button's own picture is only its hit area and stays fully
  // transparent whatever its shade; the label shows the looks.
  if (engine::Image* img = btn->Owner().GetComponent<engine::Image>()) {
    const float shade = isMarchingUnLock ? 1.0f : 0.5f;
    img->SetColor(engine::Color{shade, shade, shade, 0.0f});
  }
}

// A new game always begins with the configured start script and function.
void UIMain::OnStartClick() {
  if (IProcessTransfer* transfers = IProcessTransfer::Current()) transfers->HomeTransferToDungeonByNew("", "");
}
// Offered always: without saves the load screen says there is nothing to load.
void UIMain::OnLoadClick() {
  if (SaveLoadSystem* saves = GameRegistry::Get<SaveLoadSystem>()) saves->OpenLoadView();
  else Log::Error("[UIMain] No save and load system to open the load screen");
}
void UIMain::OnSettingClick() {
  if (GameSettingSystem* settings = GameRegistry::Get<GameSettingSystem>()) settings->Open();
  else Log::Error("[UIMain] No settings system to open the settings screen");
}

void UIMain::OnXingJunLuClick() {
  if (!isMarchingUnLock) return;
  if (SoundManager* sound = GameRegistry::Get<SoundManager>()) sound->PlaySound(ENUM_SOUNDTYPE::effect, kChapterSound);
  if (MarchingSystem* chapters = GameRegistry::Get<MarchingSystem>()) chapters->StartOpenUIView();
  else Log::Error("[UIMain] No chapter system to open the chapter screen");
}

void UIMain::OnDictionaryClick() {
  if (DictionarySystem* glossary = GameRegistry::Get<DictionarySystem>()) glossary->ShowDicUI();
  else Log::Error("[UIMain] No glossary to open");
}
void UIMain::OnAppreciationClick() {
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<UIAppreciate>();
  else Log::Error("[UIMain] No form facade to open the extras hub");
}
void UIMain::OnGameQuit() {
  if (engine::Runtime* rt = engine::Runtime::Current()) rt->RequestQuit();
}

// The same question as the back key on the title.
void UIMain::OnQuitClick() {
  if (MainViewSystem* title = GameRegistry::Get<MainViewSystem>()) title->ReturnUIMain();
}

}  // namespace avg
