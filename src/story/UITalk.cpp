#include "src/story/UITalk.h"

#include <any>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/core/GameEntry.h"
#include "src/core/GameSystemManager.h"
#include "src/core/Log.h"
#include "src/story/AVGSpeedModeSystem.h"
#include "src/story/TalkSystem.h"
#include "src/story/TalkViewModel.h"
#include "src/story/TextUnits.h"

namespace avg {

namespace {

TalkSystem* Talk() {
  GameSystemManager* systems = GameEntry::GameSystem();
  return systems ? systems->TalkSystem() : nullptr;
}

}  // namespace

void UITalk::Collect() {
  engine::GameObject* root = transform();
  if (!root) return;
  if (engine::GameObject* name = root->Find("Panel/Name")) m_TextName = name->GetComponent<engine::Text>();
  if (engine::GameObject* content = root->Find("Panel/Text")) m_TextContent = content->GetComponent<engine::Text>();
  engine::GameObject* click = root->Find("BtnClick");
  m_BtnClick = click ? click->GetComponent<engine::Button>() : nullptr;
  if (!m_BtnClick.Get()) {
    // A template without its click area: the whole window takes the taps
    // through an invisible image, so its lines can still be completed.
    Log::Warning("[UITalk] The template has no button \"BtnClick\"; the whole window takes the taps");
    engine::Image* image = root->GetComponent<engine::Image>();
    if (!image) image = root->AddComponent<engine::Image>();
    if (image) image->SetAlpha(0);
    m_BtnClick = root->AddComponent<engine::Button>();
  }
  if (engine::Button* button = m_BtnClick.Get()) {
    // The tap reaches the window the talk system shows now, so a tap that
    // outlives an unloaded window finds nothing.
    button->OnClick().AddListener([] {
      if (TalkSystem* talk = Talk())
        if (UITalk* window = talk->Window()) window->OnTap();
    });
  }
}

void UITalk::Display() {
  BaseUIForm::Display();
  if (const TalkViewModel* page = std::any_cast<TalkViewModel>(&data)) RefreshView(*page);
}

void UITalk::Redisplay() {
  BaseUIForm::Redisplay();
  if (const TalkViewModel* page = std::any_cast<TalkViewModel>(&data)) RefreshView(*page);
}

void UITalk::RefreshView(const TalkViewModel& page) {
  if (page.isClearView) {
    ClearView();
    return;
  }
  // Lucency and unknown types have no panel: shown in the Normal layout so
  // the line still types and completes.
  m_layout = page.UIType >= -1 && page.UIType <= 2 ? page.UIType : 1;
  m_name = page.SpeakerName;
  m_content = page.Content;
  m_typing = false;
  m_typingLeft = 0;
  SetTexts();
  TalkSystem* talk = Talk();
  AVGSpeedModeSystem* modes = CurrentSpeedModeSystem();
  const ENUM_SPEEDMODE mode = modes ? modes->CurSpeedMode() : ENUM_SPEEDMODE::Normal;
  if (page.isSelText) {
    if (talk) talk->ChangeTextCompleteState(true);
  } else if (mode == ENUM_SPEEDMODE::SpeedForce) {
    if (talk) talk->ForceTalkComplete();
  } else if (mode == ENUM_SPEEDMODE::SpeedRead) {
    if (talk) talk->ReadTalkComplete();
  } else {
    float duration = 0;
    if (modes) {
      modes->SetTextLength(TextUnitLength(m_content));
      duration = modes->GetCurSpeedValue();
    }
    // An empty text (or no typing time) is shown at once.
    if (duration > 0) {
      m_typing = true;
      m_typingLeft = duration;
    } else {
      OnTextTweenComplete();
    }
  }
}

void UITalk::ClearView() {
  m_name.clear();
  m_content.clear();
  m_typing = false;
  m_typingLeft = 0;
  SetTexts();
}

void UITalk::Tick(float deltaTime) {
  if (!m_typing) return;
  m_typingLeft -= deltaTime;
  if (m_typingLeft <= 0) OnTextTweenComplete();
}

void UITalk::OnTap() {
  if (m_typing) {
    OnTextTweenComplete();
    return;
  }
  if (TalkSystem* talk = Talk()) talk->TalkComplete();
}

void UITalk::OnTextTweenComplete() {
  m_typing = false;
  m_typingLeft = 0;
  if (TalkSystem* talk = Talk()) talk->ChangeTextCompleteState(true);
}

void UITalk::SetTexts() {
  if (engine::Text* text = m_TextName.Get()) text->SetText(m_name);
  if (engine::Text* text = m_TextContent.Get()) text->SetText(m_content);
}

}  // namespace avg
