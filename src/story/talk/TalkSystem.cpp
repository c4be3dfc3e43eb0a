/*
 * Carries a dialogue line from the script to the talk window and on to its end. ShowTextPre queues
 * a TalkAction, showing the line builds a TalkViewModel that SendPage hands to the attached window
 * or to the form framework, and TalkComplete runs the waiting handlers, clears the line's state
 * and counts the line for its batch. The flag m_isTextComplete gates that end: Update and
 * TalkComplete do nothing for the line until it is true. Glossary words have to be registered
 * before the line is shown, because building the page uses them up, while their ids stay for the
 * pop-up until the line ends.
 */
#include "src/story/talk/TalkSystem.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "src/assets/GameSystemDefine.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/sound/SoundManager.h"
#include "src/state/GameDataSystem.h"
#include "src/story/ScriptGrid.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/talk/TalkAction.h"
#include "src/story/talk/TextManager.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/GameCommonFunc.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"

namespace avg {

namespace {

// The line has a voice that was played and still sounds.
bool VoiceOfTheLineSounds() {
  const SoundManager* sound = GameRegistry::Get<SoundManager>();
  return sound && sound->IsVoiceSounding();
}

// The search resumes after the inserted text, since the replacement may contain the searched word,
// as the colouring's does; resuming at the match would find it again without end. Replacing "a" by
// "[a]" in "a-a" matches at 0, resumes at 3, matches at 4 and gives "[a]-[a]". An empty search
// word would match at any position, hence the early return.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  std::size_t at = 0;
  while ((at = text.find(what, at)) != std::string::npos) {
    text.replace(at, what.size(), with);
    at += with.size();
  }
}

}  // namespace

void TalkSystem::ShowTextPre(std::string_view speakername, std::string_view content) {
  AVGModule* module = AVGModule::Current();
  if (!module) return;
  // The fields go in as they are: a colon or a "texttype:" inside the line
  // stays part of its text.
  module->AddAction(std::make_unique<TalkAction>(speakername, content, m_TalkType));
}

void TalkSystem::ShowTalk(std::string_view name, std::string_view content, std::int32_t type, std::int32_t index) {
  Show(name, content, type, index, false);
}

void TalkSystem::ShowTalkBySel(std::string_view name, std::string_view content, std::int32_t type,
                               std::int32_t index) {
  Show(name, content, type, index, true);
}

void TalkSystem::Show(std::string_view name, std::string_view content, std::int32_t type, std::int32_t index,
                      bool sel) {
  talkIndex = index;
  // Taken before the talk command records this line as read, so read skip
  // stops at the first line not read before, and not at the last one read.
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  // With a read count of 12, index 12 counts as read and index 13 does not. A negative index can
  // count as read only through GetReadTextState.
  m_lineReadBefore = data && (data->GetReadTextState() || (index >= 0 && data->GetReadTextNum() >= index));
  TalkViewModel page;
  page.SpeakerName = name.empty() ? std::string() : GameCommonFunc::ConvertRoleName(name);
  page.isHasDic = isHasDictionaryItem();  // before the colouring forgets the words
  page.Content = ColourDictionaryWords(GameCommonFunc::ConvertContent(content));
  page.UIType = type;
  page.isTextComplete = m_isTextComplete;
  if (type == static_cast<std::int32_t>(TalkType::None)) {
    // Other types leave the page's position at 0. The sign of y is flipped just for the page, so
    // TalkPosY() still returns the value as it was set.
    page.TextPosX = talkPosX;
    page.TextPosY = -talkPosY;
  }
  page.isSelText = sel;
  SendPage(std::move(page));
  // Skipping, the text counts as shown at once whether or not a window
  // could be opened, so a skip never waits on the window's loading.
  AVGSpeedModeSystem* modes = CurrentSpeedModeSystem();
  if (modes && modes->IsSkipping()) m_isTextComplete = true;
}

UITalk* TalkSystem::Window() const {
  if (m_attached) return m_attached;
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  UIFSMManager* fsm = ui ? ui->FsmManager() : nullptr;
  if (!fsm) return nullptr;
  // The lookup is repeated only when the manager or its forms stamp differs from the last one. A
  // null result is kept as well, so a closed window costs no search per frame.
  if (fsm == m_windowForms && fsm->FormsStamp() == m_windowFormsStamp) return m_window;
  static const std::string key = BaseUIForm::KeyOf(typeid(UITalk));
  m_window = dynamic_cast<UITalk*>(fsm->GetUIForm(key));
  m_windowForms = fsm;
  m_windowFormsStamp = fsm->FormsStamp();
  return m_window;
}

void TalkSystem::SendPage(TalkViewModel page) {
  // The copy is taken before the page is moved away, and also when there is no window or UI to
  // take it.
  m_lastPage = page;
  if (m_attached) {
    m_attached->data = std::move(page);
    m_attached->Redisplay();
    return;
  }
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<UITalk>(std::move(page));
}

TalkSystem::HandlerId TalkSystem::AddTalkCompleteHandle(Handler handler) {
  m_TalkCompleteHandle.push_back(std::move(handler));
  // A list iterator stays valid while other handlers are added or removed. The id may be passed to
  // RemoveTalkCompleteHandle only while its handler is still queued; TalkComplete empties the
  // queue and so ends its use.
  return std::prev(m_TalkCompleteHandle.end());
}

void TalkSystem::TalkComplete() {
  if (!m_isTextComplete) return;
  // The handlers are taken out first, so one added by a running handler waits for the next
  // completion instead of extending this loop. They run before the fields below are cleared and
  // can still read the line's index and voice.
  std::list<Handler> hooks = std::move(m_TalkCompleteHandle);
  m_TalkCompleteHandle.clear();
  for (Handler& hook : hooks)
    if (hook) hook();
  m_isTextComplete = false;
  talkIndex = -1;
  m_curTalkVoiceStr.clear();
  // A countdown left armed by a tap would complete the next line early.
  isAutoComplete = false;
  tempWaitTime = 0;
  // The line's voice ends with it, and so do its lip-sync loops.
  if (SoundManager* sound = GameRegistry::Get<SoundManager>()) {
    sound->StopVoice();
    sound->ResetVoice();
  }
  ResetDicParam();
  UpdateTalkAction = nullptr;
  std::optional<BatchTicket> ticket = std::move(m_ticket);
  // A moved-from optional still holds a value, so it is reset explicitly. This comes before
  // Report, so that a SetCompletionTicket call made during the report finds no old ticket to count
  // a second time.
  m_ticket.reset();
  BatchSystem* batches = BatchSystem::Current();
  if (ticket) ticket->Report();
  else if (batches) batches->IncreaseFuncNum();
  // The window is emptied at the end of the batch and not of the line. The callback holds this
  // object's pointer, so the object must outlive it.
  if (batches) batches->SetBatchEndEvent([this] { HideTalk(); });
}

void TalkSystem::HideTalk() {
  TalkViewModel page;
  // This page also replaces the one LastPage() returns.
  page.isClearView = true;
  SendPage(std::move(page));
}

// Drops the line without completing it: no handler runs, the ticket is discarded unreported and
// the voice is not stopped. Handlers still queued and glossary words still registered are kept.
void TalkSystem::ResetTalkState() {
  m_isTextComplete = false;
  talkIndex = -1;
  m_lineReadBefore = false;
  m_curTalkVoiceStr.clear();
  ResetDicParam();
  UpdateTalkAction = nullptr;
  m_ticket.reset();
  isAutoComplete = false;
  tempWaitTime = 0;
}

void TalkSystem::ResetDicParam() {
  if (_dicIdList) _dicIdList->clear();
  // From -1, NextDictionaryItemDetial opens the term at index 0.
  _dicIndex = -1;
}

void TalkSystem::SetTextType(TextType type) {
  if (TextManager* text = GameRegistry::Get<TextManager>()) text->SetTextType(type);
}

void TalkSystem::OpenTalk(bool isPre) {
  // While the script is still queueing, or with an attached window, only the text type changes.
  if (!isPre && !m_attached)
    if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<UITalk>();
  SetTextType(TextType::Talk);
}

void TalkSystem::CloseTalk(bool isPre) {
  if (!isPre && !m_attached)
    if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UITalk>();
  SetTextType(TextType::None);
}

// Stores the position for the next page of type None; a page already on screen is not sent again.
void TalkSystem::SetTalkPos(int ax, int bx) {
  const float w = static_cast<float>(GameSystemDefine::SCREEN_WIDTH());
  const float h = static_cast<float>(GameSystemDefine::SCREEN_HEIGHT());
  talkPosX = ScriptGrid::ScaleX(static_cast<float>(ax), w);
  talkPosY = ScriptGrid::ScaleY(static_cast<float>(bx), h);
}

void TalkSystem::CalcTalkPos(int ax, int bx) {
  const int w = GameSystemDefine::SCREEN_WIDTH();
  const int h = GameSystemDefine::SCREEN_HEIGHT();
  static constexpr int kRows[] = {0, 238, 224, 206, 185, 170};
  // A row outside 1 to 5 gives 0, which also keeps the index inside the table.
  const int row = bx >= 1 && bx <= 5 ? kRows[bx] : 0;
  talkPosY = ScriptGrid::ScaleY(static_cast<float>(row), static_cast<float>(h));
  // The integer division groups columns by four: ax 8 to 11 give 2. Results outside 1 to 6 count
  // as 0, so ax 3 and ax 28 both use the full step of 20.
  const int k = ax / 4;
  const int c = k >= 1 && k <= 6 ? k : 0;
  const float step =
      ScriptGrid::ScaleX(20.0f, static_cast<float>(w)) - ScriptGrid::ScaleX(static_cast<float>(c), static_cast<float>(w));
  // The text starts at mid-screen and moves left by one step per column. Where ScaleX leaves
  // values unchanged on a width of 960, ax 8 gives a step of 20 - 2 = 18 and x = 480 - 8 * 18 =
  // 336.
  talkPosX = static_cast<float>(w / 2) - static_cast<float>(ax) * step;
}

void TalkSystem::SetupDictionaryText(std::int32_t scriptname, std::string_view highlighttext, bool resumedLine) {
  if (!DictionaryLookup) return;
  std::string key(highlighttext);
  // The word "Moon" in script 12 is looked up as "Moon_12".
  key += '_';
  key += std::to_string(scriptname);
  std::optional<HighLightTextData> entry = DictionaryLookup(key);
  if (!entry || entry->DicID == 0) return;
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  // A word is coloured on its first appearance in any play only, and again
  // when that line is resumed.
  const bool met = data && (data->IsDictionaryItemUnlock(entry->DicID) || data->IsDictionaryNewItemUnlock(entry->DicID));
  // Without a GameDataSystem no word counts as met, so it is registered each time and nothing is
  // unlocked.
  if (met && !resumedLine) return;
  if (!_highlightTextList) _highlightTextList.emplace();
  if (!_dicIdList) _dicIdList.emplace();
  std::string text = entry->HighLightText;
  // The colouring searches text that has already been converted, so the placeholder is swapped for
  // the saved role name here.
  if (text == "#Name[1]" && data) text = data->GetRoleNameBySaveData();
  _highlightTextList->push_back(std::move(text));
  _dicIdList->push_back(entry->DicID);
  // An entry already seen stays seen.
  if (data && !met) data->UnlockDictionaryNewItem(entry->DicID);
}

std::string TalkSystem::ExecContentByDic(std::string_view content) { return ColourDictionaryWords(std::string(content)); }

std::string TalkSystem::ColourDictionaryWords(std::string text) {
  // An empty text returns before the list is cleared, so the registered words wait for the next
  // text.
  if (text.empty() || !_highlightTextList) return text;
  for (const std::string& word : *_highlightTextList) {
    if (word.empty() || text.find(word) == std::string::npos) continue;
    std::string coloured = "<color=#";
    coloured += kHighlightColor;
    coloured += '>';
    coloured += word;
    coloured += "</color>";
    ReplaceAll(text, word, coloured);
  }
  // Words not found in this text are forgotten too, so they cannot colour a later line.
  _highlightTextList->clear();
  return text;
}

void TalkSystem::ShowDictionaryDetial(std::int32_t index) {
  // Stepping past the last term ends here with _dicIndex unchanged, so the current term stays
  // current.
  if (index < 0 || !_dicIdList || static_cast<std::size_t>(index) >= _dicIdList->size()) return;
  // The index moves before the table row is looked up, so Next and Previous can step past an entry
  // that has no row.
  _dicIndex = index;
  const std::uint32_t id = (*_dicIdList)[static_cast<std::size_t>(index)];
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  const S_DictionaryResource_DB* row = db ? db->DictionaryResourceDB.GetData(id) : nullptr;
  if (!row) {
    if (m_toldMissingDic.insert(id).second)
      Log::Error("[TalkSystem] The glossary has no entry {0} for a highlighted word; its pop-up does not open", id);
    return;
  }
  UIDictionaryPopupDetailViewModel page;
  page.Title = row->Title.str();
  page.Content = ConvertContent(row->Content.str());
  page.IconName = row->PicName.str();
  page.isNext = static_cast<std::size_t>(_dicIndex) + 1 < _dicIdList->size();
  page.isPre = _dicIndex > 0;
  m_lastPopup = page;
  if (ShowDictionaryPopup) ShowDictionaryPopup(page);
}

void TalkSystem::NextDictionaryItemDetial() { ShowDictionaryDetial(_dicIndex + 1); }

// At the first term, or with none opened yet, this opens index 0.
void TalkSystem::PreDictionaryItemDetail() { ShowDictionaryDetial(std::max(_dicIndex - 1, 0)); }

const std::vector<std::uint32_t>& TalkSystem::DicIds() const {
  static const std::vector<std::uint32_t> none;
  return _dicIdList ? *_dicIdList : none;
}

std::string TalkSystem::ConvertContent(std::string_view content) {
  std::string out;
  std::size_t start = 0;
  while (start <= content.size()) {
    std::size_t at = content.find("#n", start);
    std::string_view piece = content.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    // Empty pieces add no newline: "one#n#ntwo" becomes "one" and "two", each followed by one
    // newline.
    if (!piece.empty()) {
      out += piece;
      out += '\n';
    }
    if (at == std::string_view::npos) break;
    start = at + 2;
  }
  return out;
}

void TalkSystem::Update(float deltaTime) {
  // The window ticks first, so a text that it marks complete is handled in the same frame.
  if (UITalk* window = Window()) window->Tick(deltaTime);
  if (!m_isTextComplete) return;
  AVGSpeedModeSystem* modes = CurrentSpeedModeSystem();
  const ENUM_SPEEDMODE mode = modes ? modes->CurSpeedMode() : ENUM_SPEEDMODE::Normal;
  switch (mode) {
    case ENUM_SPEEDMODE::Normal: return;
    case ENUM_SPEEDMODE::SpeedForce: TalkComplete(); return;
    case ENUM_SPEEDMODE::SpeedRead: {
      GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
      if (m_lineReadBefore || (data && data->GetReadTextState())) TalkComplete();
      else if (modes) modes->ChangeNormalMode(false);
      return;
    }
    case ENUM_SPEEDMODE::Auto:
      if (!isAutoComplete) {
        // The wait starts once the line's voice has finished (or failed:
        // a voice that stopped or never started waits for nothing).
        if (VoiceWaiting ? VoiceWaiting() : VoiceOfTheLineSounds()) return;
        // The frame that arms the countdown subtracts nothing. A wait of 2 with frames of 0.5
        // completes on the fourth frame after it.
        tempWaitTime = modes ? modes->GetCurWaitValue() : 0;
        isAutoComplete = true;
        return;
      }
      tempWaitTime -= deltaTime;
      if (tempWaitTime <= 0) {
        tempWaitTime = 0;
        isAutoComplete = false;
        TalkComplete();
      }
      return;
  }
}

}  // namespace avg
