#include "src/story/backlog/UIHistory.h"

#include <algorithm>
#include <any>
#include <memory>

#include "engine/canvas/Button.h"
#include "engine/canvas/RecyclingScrollView.h"
#include "engine/canvas/ScrollCellSource.h"
#include "engine/core/GameObject.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/sound/SoundManager.h"
#include "src/story/backlog/GameHistorySystem.h"
#include "src/story/backlog/UIHistoryItem.h"
#include "src/story/backlog/UIHistoryViewModel.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/FormParts.h"
#include "src/ui/HistoryCellSource.h"
#include "src/ui/ObjectPoolComponent.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

GameHistorySystem* System() {
  return GameRegistry::Get<GameHistorySystem>();
}

constexpr FormParts kParts{.missingChild = "[UIHistory] The template has no \"{0}\"",
                           .missingPart = "[UIHistory] \"{0}\" lacks the part the form needs"};

// Binds a click through the button's sound companion, so its sound plays
// after the click; `withSound` false binds the plain click.
void Bind(engine::Button* button, bool withSound, std::function<void()> action) {
  if (!button) return;
  if (!withSound) {
    button->OnClick().AddListener(std::move(action));
    return;
  }
  ButtonSoundEffect* sound = button->Owner().GetComponent<ButtonSoundEffect>();
  if (!sound) sound = button->Owner().AddComponent<ButtonSoundEffect>();
  sound->AddBtnClick(std::move(action));
}

}  // namespace

UIHistory::~UIHistory() { Detach(); }

void UIHistory::Detach() {
  GameHistorySystem* system = System();
  if (!system) return;
  if (m_buttonToken) system->UnsubscribeRefreshHistoryButton(m_buttonToken);
  m_buttonToken = 0;
  system->OnRefreshHistoryList = nullptr;
}

void UIHistory::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  CurrentUIType().UIForms_Type = UIFormType::Menu;
  UIHistoryItem::RegisterMessages();
  engine::GameObject* root = transform();
  if (!root) return;
  m_ScrollView = engine::Ref<engine::RecyclingScrollView>(kParts.Part<engine::RecyclingScrollView>(root, "ScrollList"));
  m_itemPre = engine::Ref<engine::GameObject>(kParts.Child(root, "item"));
  BtnBack = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "BtnBack"));
  BtnVoice = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "BtnVoice"));
  BtnJump = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "BtnJump"));
  Bind(BtnBack.Get(), true, [] {
    if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UIHistory>();
    if (SoundManager* sound = GameRegistry::Get<SoundManager>()) sound->StopVoice();
  });
  Bind(BtnVoice.Get(), false, [] {
    if (GameHistorySystem* system = System()) system->OnHistoryVoicePlay();
  });
  Bind(BtnJump.Get(), true, [this] { OnBtnJumpClick(); });
  if (engine::GameObject* item = m_itemPre.Get()) {
    // The template stays hidden; its copies are the cells.
    item->SetActive(false);
    if (!item->GetComponent<UIHistoryItem>()) item->AddComponent<UIHistoryItem>();
  }
  if (GameHistorySystem* system = System()) {
    // The form lives as long as its object and detaches when it goes, so
    // the handlers may hold the form itself.
    m_buttonToken = system->SubscribeRefreshHistoryButton([this](bool isVoice, bool isJump) { RefreshButton(isVoice, isJump); });
    system->OnRefreshHistoryList = [this] {
      if (engine::RecyclingScrollView* list = m_ScrollView.Get()) list->RefreshCells();
    };
  }
}

void UIHistory::Display() {
  BaseUIForm::Display();
  if (const auto* view = std::any_cast<UIHistoryViewModel>(&data)) FirshRefresh(*view);
}

void UIHistory::Redisplay() {
  BaseUIForm::Redisplay();
  // Opened again while shown: fresh page data, so the list follows it.
  if (const auto* view = std::any_cast<UIHistoryViewModel>(&data)) FirshRefresh(*view);
}

void UIHistory::Hiding() {
  BaseUIForm::Hiding();
  // The shown cells go back first, so the pool disposes of them too.
  if (engine::RecyclingScrollView* list = m_ScrollView.Get()) list->ClearCells();
  if (ObjectPoolComponent* pools = GameRegistry::Get<ObjectPoolComponent>())
    pools->RemovePool(ENUM_POOLTYPE::HistoryItem);
}

void UIHistory::FirshRefresh(const UIHistoryViewModel& viewmodel) {
  ObjectPoolComponent* pools = GameRegistry::Get<ObjectPoolComponent>();
  engine::RecyclingScrollView* list = m_ScrollView.Get();
  if (list) list->ClearCells();
  if (pools) pools->InitPoolByType(ENUM_POOLTYPE::HistoryItem, m_itemPre.Get());
  else Log::Error("[UIHistory] No object pools; the list stays empty");
  RefreshButton(viewmodel.isPlayVoice, viewmodel.isJump);
  if (!list) return;
  list->SetTotalCount(pools ? std::max(0, viewmodel.MaxCount) : 0);
  engine::InstallCellSource(*list, std::make_shared<HistoryCellSource>());
  // Cell i shows list position i (the oldest entry kept at the top); the
  // list opens scrolled to its end, where the newest entry is.
  list->RefillCells(std::max(0, viewmodel.MaxCount - 1));
}

void UIHistory::RefreshButton(bool isVoice, bool isJump) {
  if (engine::Button* voice = BtnVoice.Get()) voice->Owner().SetActive(isVoice);
  if (engine::Button* jump = BtnJump.Get()) jump->Owner().SetActive(isJump);
}

void UIHistory::OnBtnJumpClick() {
  if (GameHistorySystem* system = System()) system->OnHistoryJump();
}

}  // namespace avg
