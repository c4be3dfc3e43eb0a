#pragma once
// The back-log of the current play: the lines shown, the choices made (the
// chosen answer marked) and the jumps back. It is fed by the script-node
// store: every node the store appends becomes one entry, an updated choice
// node rewrites the last entry. The player opens it from the quick menu,
// selects an entry, replays its voice or jumps back to a line, which
// restarts the story at that line's position, flags and stage.
//
// It follows the store's events from its construction on, so the store must
// exist first. At most 801 entries are kept: up to 800 before an addition
// plus the one added; older ones are dropped from the front.
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/story/backlog/UIHistoryItemData.h"

namespace avg {

class GameScriptNode;
struct SelectionSaveData;
struct TalkLineSaveData;

class GameHistorySystem {
 public:
  GameHistorySystem();
  ~GameHistorySystem();
  GameHistorySystem(const GameHistorySystem&) = delete;
  GameHistorySystem& operator=(const GameHistorySystem&) = delete;

  // ---- the store's events
  // Raises the run-time history index, then adds the node's entry.
  void AddHistoryShowData(const GameScriptNode& node);
  void AddHistoryShowData(const GameScriptNode& node, std::int32_t nodeindex);
  // A replaced node: when the last entry is a choice, its text follows the
  // node's choice record ("" without one).
  void UpdateHistoryDataBySelection(const GameScriptNode& node);

  // ---- the quick menu's back-log button: selects the newest entry, opens
  // the back-log form and stops the playing voice; nothing while menus are
  // restricted.
  void OpenHistoryView();

  // ---- called by the form
  using ItemCallback = std::function<void(const UIHistoryItemData&)>;
  // A tapped cell: its entry becomes the selected one, the cells redraw and
  // the button handlers learn whether it has a voice and can be jumped to.
  void OnHistoryItemClick(const UIHistoryItemData& data, const ItemCallback& callback = nullptr);
  // Replays the selected entry's voice, when it has one.
  void OnHistoryVoicePlay();
  // Asks whether to jump back to the selected line.
  void OnHistoryJump();
  void OnHistoryJumpComfirmCallback(bool result, const std::any& data);
  // Adds a review node to the store (and so a Review entry here), restarts
  // the story at the selected entry's node and closes the form. Nothing
  // without a selection; without a node for it only the form closes.
  void OnHistoryJumpConfirmSuccess();

  // The entry at list position `index` with its display flags; none outside
  // the list.
  std::optional<UIHistoryItemData> GetHistoryItemData(int index) const;
  // The entries newest first, with display flags.
  std::vector<UIHistoryItemData> GetScrollDataList() const;
  // With n the store's node count: n - 1 - index inside 0..n-1, else -1.
  static int ConvertHistoryIndex(int index);

  // Empties the back-log: the run-time history index goes to -1, the count
  // of dropped entries to 0. The transfers into and out of a story call it;
  // a back-log jump keeps the list.
  void ResetData();

  // ---- texts
  static std::string GetSpeakerName(std::string_view name);
  static std::string GetSpeakerContent(std::string_view text);
  // One line per answer: "->" before the chosen one, two blanks before the
  // others; "" without a record.
  static std::string GetSelectionStr(const SelectionSaveData* record);
  static std::string GetSpeakerNameAndText(const TalkLineSaveData& record);

  // ---- the button event: (has voice, can jump) of the selected entry.
  using RefreshButtonHandler = std::function<void(bool isVoice, bool isJump)>;
  // Returns a token for unsubscribing.
  int SubscribeRefreshHistoryButton(RefreshButtonHandler handler);
  void UnsubscribeRefreshHistoryButton(int token);
  // Set by the form: redraws the visible cells.
  std::function<void()> OnRefreshHistoryList;

  // Replays a voice by its voice script name. Unset (as the game runs), the
  // sound manager replays it; a test may listen here instead.
  std::function<void(std::string_view voice)> VoicePlayer;

  const std::deque<UIHistoryItemData>& Entries() const { return m_HistoryDataList; }
  int Count() const { return static_cast<int>(m_HistoryDataList.size()); }
  int DroppedCount() const { return _HistoryIndexDivValue; }
  int CurSelectIndex() const { return m_CurSelectIndex; }

 private:
  // The list position of an entry given its absolute number, or -1.
  int PositionOf(const UIHistoryItemData& data) const;
  void RaiseRefreshButton(bool isVoice, bool isJump);
  bool CanJumpTo(int position) const;

  std::deque<UIHistoryItemData> m_HistoryDataList;
  std::vector<std::pair<int, RefreshButtonHandler>> m_OnRefreshHistoryButtonHandle;
  int m_nextToken = 1;
  int _HistoryIndexDivValue = 0;
  int m_CurSelectIndex = -1;
  // Cleared when the system goes, so the store's handlers stop reaching it.
  std::shared_ptr<GameHistorySystem*> m_self;
};

}  // namespace avg
