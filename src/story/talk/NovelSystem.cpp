/*
 * Carries a novel line from script to screen: ShowTextPre queues it as a command, the command
 * calls ShowTalk when it runs, and SendPage hands the page data to the attached window or else to
 * the form framework. The command then subscribes a handler that TalkComplete runs at the counting
 * tap. m_TextIndex links these steps as the slot of the next line.
 */
#include "src/story/talk/NovelSystem.h"

#include <memory>

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/ui/GameCommonFunc.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/talk/NovelAction.h"
#include "src/story/talk/NovelViewModel.h"
#include "src/story/talk/TextManager.h"
#include "src/story/talk/UINovel.h"

namespace avg {

void NovelSystem::ShowTextPre(std::string_view content) {
  AVGModule* module = AVGModule::Current();
  if (!module) {
    Log::Error("NovelSystem: no story module is queueing; the novel line is dropped");
    return;
  }
  std::unique_ptr<NovelAction> line = NovelAction::FromContent(content);
  // Logged before the move, which leaves `line` null.
  Log::Debug("Novel: NovelAction queued into the pending batch ({0})", line->args);
  module->AddAction(std::move(line));
}

bool NovelSystem::ShowTalk(std::string_view content) {
  if (m_TextIndex < 0) {
    // Without a page the line would show nowhere and no tap could count
    // it, holding its batch for ever: it opens a page of its own.
    Log::Warning("NovelSystem: a novel line before any \"novel_st\"; a page is started for it");
    m_TextIndex = 0;
  }
  NovelViewModel page;
  page.Content = GameCommonFunc::ConvertContent(content);
  page.TextIndex = m_TextIndex;
  const bool shown = SendPage(page);
  // The slot is used up even when the page could not be shown. From a new page, lines get 0, 1, 2
  // until Reset or StartPage sets it back.
  ++m_TextIndex;
  return shown;
}

void NovelSystem::Reset() {
  m_TextIndex = 0;
  NovelViewModel page;
  page.isReset = true;
  SendPage(page);
}

// Leaves the slot counter and the waiting handlers as they are; an attached window is not a form
// of the framework and stays open.
void NovelSystem::Close() {
  if (!m_attached)
    if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UINovel>();
  if (TextManager* text = GameRegistry::Get<TextManager>()) text->SetTextType(TextType::None);
}

void NovelSystem::TalkComplete() {
  if (m_OnTextCompleteHandle.empty()) return;
  // The handlers may queue or show more lines: run a copy, emptied first.
  std::list<Handler> handlers;
  // A handler subscribed while the loop runs lands in the emptied member list and waits for the
  // next tap.
  handlers.swap(m_OnTextCompleteHandle);
  for (Handler& handler : handlers)
    if (handler) handler();
}

NovelSystem::HandlerId NovelSystem::SubscribeTextComplete(Handler handler) {
  m_OnTextCompleteHandle.push_back(std::move(handler));
  // A list iterator stays valid while other handlers come and go, but not after TalkComplete has
  // run its handler, so an id must not be unsubscribed after that.
  return std::prev(m_OnTextCompleteHandle.end());
}

void NovelSystem::Update(float deltaTime) {
  if (UINovel* window = Window()) window->Tick(deltaTime);
}

UINovel* NovelSystem::Window() const {
  if (m_attached) return m_attached;
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  UIFSMManager* fsm = ui ? ui->FsmManager() : nullptr;
  return fsm ? dynamic_cast<UINovel*>(fsm->GetUIForm(BaseUIForm::KeyOf(typeid(UINovel)))) : nullptr;
}

// True means the page data was handed over, to the attached window first if there is one.
bool NovelSystem::SendPage(const NovelViewModel& page) {
  if (m_attached) {
    m_attached->data = page;
    m_attached->Redisplay();
    return true;
  }
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) {
    Log::Warning("NovelSystem: no form framework; the novel page is not shown");
    return false;
  }
  ui->ShowUIForms<UINovel>(page);
  return true;
}

}  // namespace avg
