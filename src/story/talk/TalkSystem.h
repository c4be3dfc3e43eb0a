#pragma once
// The controller of the dialogue line on screen. It queues the script's
// lines as talk commands, builds the talk window's page data when a command
// runs (speaker-name conversion, the player's name, glossary colouring, the
// centre text's position), knows whether the text is fully shown, completes
// the line on a tap, after the automatic wait or at once when skipping,
// reports that end to the running batch and empties the window when the
// batch has ended.
//
// Created in the system manager's second wave and ticked every frame before
// the story module; main thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/story/runner/BatchTicket.h"
#include "src/story/talk/TalkViewModel.h"
#include "src/story/talk/TextManager.h"

namespace avg {

class UIFSMManager;
class UITalk;

// A glossary word as the glossary's map gives it for a key "<word>_<script>".
struct HighLightTextData {
  std::uint32_t DicID = 0;  // 0: none
  std::string HighLightText;
};

class TalkSystem {
 public:
  using Handler = std::function<void()>;
  using HandlerId = std::list<Handler>::const_iterator;

  // The colour of a glossary word in a line.
  static constexpr std::string_view kHighlightColor = "9367CF";

  void Update(float deltaTime);

  // ---- queueing (the script command interface, while the script runs)
  // A line into the pending batch, with the talk type set now.
  void ShowTextPre(std::string_view speakername, std::string_view content);

  // ---- showing (the talk command, when it runs)
  void ShowTalk(std::string_view name, std::string_view content, std::int32_t type, std::int32_t index);
  void ShowTalkBySel(std::string_view name, std::string_view content, std::int32_t type, std::int32_t index);
  // The batch report the completion makes: that of the command on screen,
  // so a line completed after its batch was torn down counts for nothing.
  // A line still on screen when the next one is shown (two lines in one
  // batch) is replaced by it and counts as ended, so its batch can end.
  void SetCompletionTicket(const BatchTicket& ticket) {
    if (m_ticket) {
      m_ticket->Report();
      m_isTextComplete = false;
    }
    m_ticket = ticket;
  }

  // ---- text state (the talk window)
  bool isTextComplete() const { return m_isTextComplete; }
  void ChangeTextCompleteState(bool state) { m_isTextComplete = state; }
  void ForceTalkComplete() { m_isTextComplete = true; }
  void ReadTalkComplete() { m_isTextComplete = true; }
  std::int32_t TalkIndex() const { return talkIndex; }
  const std::string& CurTalkVoiceStr() const { return m_curTalkVoiceStr; }
  void SetCurTalkVoiceStr(std::string voice) { m_curTalkVoiceStr = std::move(voice); }

  // ---- completing and clearing
  void TalkComplete();
  void HideTalk();
  void ResetTalkState();
  void ResetDicParam();
  void UpdateTalkCommand() {
    if (UpdateTalkAction) UpdateTalkAction();
  }
  // One-shot completion hook: run, then emptied, by TalkComplete.
  HandlerId AddTalkCompleteHandle(Handler handler);
  void RemoveTalkCompleteHandle(HandlerId id) { m_TalkCompleteHandle.erase(id); }
  // The refresher of the script node of the line on screen.
  std::function<void()> UpdateTalkAction;

  // ---- window and layout (the talk commands)
  void OpenTalk(bool isPre);
  void CloseTalk(bool isPre);
  std::int32_t m_TalkType = 0;
  void ChangeTalkType(std::int32_t type) { m_TalkType = type; }
  void SetTalkPos(int ax, int bx);
  void CalcTalkPos(int ax, int bx);
  float TalkPosX() const { return talkPosX; }
  float TalkPosY() const { return talkPosY; }

  // ---- glossary
  // Registers a word for the next line, unless its entry was met before
  // (new or seen). For a resumed line (a loaded save or a back-log jump)
  // the word is registered whenever the glossary has it: the line's first
  // showing is what entered it there.
  void SetupDictionaryText(std::int32_t scriptname, std::string_view highlighttext, bool resumedLine = false);
  bool isHasDictionaryItem() const { return _highlightTextList && !_highlightTextList->empty(); }
  // Colours the registered words and forgets them (the ids stay).
  std::string ExecContentByDic(std::string_view content);
  const std::vector<std::uint32_t>& DicIds() const;
  // The text pieces between "#n", each followed by a newline.
  static std::string ConvertContent(std::string_view content);
  // The glossary's map from "<word>_<script>" to its entry; set by the
  // glossary. Without it no word is registered.
  std::function<std::optional<HighLightTextData>(std::string_view key)> DictionaryLookup;
  // The pop-up of the line's terms: opens term `index` of the line (nothing
  // past the last, nor for an entry the glossary table lacks, which is told
  // once). Next never goes past the last, previous never below the first.
  void ShowDictionaryDetial(std::int32_t index);
  void NextDictionaryItemDetial();
  void PreDictionaryItemDetail();
  std::int32_t DicIndex() const { return _dicIndex; }
  // Shows the pop-up's page; set by the glossary, whose form it is.
  std::function<void(const UIDictionaryPopupDetailViewModel&)> ShowDictionaryPopup;
  // The pop-up page last shown.
  const std::optional<UIDictionaryPopupDetailViewModel>& LastDictionaryPopup() const { return m_lastPopup; }

  // ---- automatic mode
  // True while the voice of the line still plays, so the automatic wait
  // starts after it; set by the voice player. Without it the sound manager
  // says whether the line's voice still sounds.
  std::function<bool()> VoiceWaiting;
  bool IsAutoCountdownArmed() const { return isAutoComplete; }
  float AutoCountdownLeft() const { return tempWaitTime; }

  // The page data last handed to the window.
  const TalkViewModel& LastPage() const { return m_lastPage; }
  // A window that takes the page data directly instead of the form
  // framework (headless runs without the window's template).
  void AttachWindow(UITalk* window) { m_attached = window; }
  // The talk window that shows the lines now, or null.
  UITalk* Window() const;

 private:
  void Show(std::string_view name, std::string_view content, std::int32_t type, std::int32_t index, bool sel);
  void SendPage(TalkViewModel page);
  // ExecContentByDic on a text of its own.
  std::string ColourDictionaryWords(std::string text);
  static void SetTextType(TextType type);

  bool m_isTextComplete = false;
  std::string m_curTalkVoiceStr;
  std::int32_t talkIndex = -1;
  std::list<Handler> m_TalkCompleteHandle;
  float talkPosX = 0;
  float talkPosY = 0;
  std::optional<std::vector<std::string>> _highlightTextList;
  std::optional<std::vector<std::uint32_t>> _dicIdList;
  std::int32_t _dicIndex = -1;
  std::optional<UIDictionaryPopupDetailViewModel> m_lastPopup;
  std::set<std::uint32_t> m_toldMissingDic;  // entry ids without a row, told once each
  bool isAutoComplete = false;
  float tempWaitTime = 0;

  bool m_lineReadBefore = false;  // the line on screen was read in an earlier play
  std::optional<BatchTicket> m_ticket;
  TalkViewModel m_lastPage;
  UITalk* m_attached = nullptr;
  // The window form as last looked up (asked every frame), kept while the
  // manager's forms stay the same.
  mutable const UIFSMManager* m_windowForms = nullptr;
  mutable std::uint64_t m_windowFormsStamp = 0;
  mutable UITalk* m_window = nullptr;
};

}  // namespace avg
