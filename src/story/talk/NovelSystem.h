#pragma once
// Novel mode: full-screen pages of three line slots. The script's lines are
// queued as novel lines while the text type is Novel; each one, when it
// runs, goes into the next free slot of the page, and every line shown
// since the last counting tap is counted by the same tap on the page.
//
// Created by the system manager; main thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <string_view>

namespace avg {

class UINovel;
struct NovelViewModel;

class NovelSystem {
 public:
  using Handler = std::function<void()>;
  using HandlerId = std::list<Handler>::const_iterator;

  // Queues a line of the novel page into the pending batch.
  void ShowTextPre(std::string_view content);

  // Shows a line in the next slot of the page. A line shown before any page
  // was started gets a page of its own (slot 0) with a warning, so its tap
  // can count it and the batch goes on. False when no page can be shown
  // at all (no form framework): no tap would ever count the line.
  bool ShowTalk(std::string_view content);
  // A new, empty page; the next line goes to the top slot.
  void Reset();
  // Leaves novel mode: the page closes and the text type is None.
  void Close();
  void Init() { m_TextIndex = 0; }
  // The counting tap: runs every waiting line's handler once, then forgets them.
  void TalkComplete();

  HandlerId SubscribeTextComplete(Handler handler);
  void UnsubscribeTextComplete(HandlerId id) { m_OnTextCompleteHandle.erase(id); }
  bool HasWaitingLines() const { return !m_OnTextCompleteHandle.empty(); }

  std::int32_t TextIndex() const { return m_TextIndex; }
  void StartPage() { m_TextIndex = 0; }

  // Advances the page's typing (the form's own clock does it in the game).
  void Update(float deltaTime);

  // A page that takes the page data directly instead of the form framework
  // (headless runs and tests).
  void AttachWindow(UINovel* window) { m_attached = window; }
  // The page on screen now, or null.
  UINovel* Window() const;

 private:
  bool SendPage(const NovelViewModel& page);

  std::list<Handler> m_OnTextCompleteHandle;
  std::int32_t m_TextIndex = -1;  // -1: no page started since creation
  UINovel* m_attached = nullptr;
};

}  // namespace avg
