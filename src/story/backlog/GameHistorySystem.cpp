/*
 * Turns each script node the store reports into a display entry in a bounded deque and answers the
 * form's questions about those entries. Callers address an entry by its list position, 0 being the
 * oldest one kept. That position plus the count of dropped entries is used as the node's position
 * in the store, so every node must add exactly one entry and every drop must be counted. Opening
 * or tapping sets the selection, which the voice replay and the jump then read. The other systems
 * are looked up at each use and may be absent.
 */
#include "src/story/backlog/GameHistorySystem.h"

#include <utility>

#include "src/assets/GameSystemDefine.h"
#include "src/state/IProcessTransfer.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/sound/SoundManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/state/GameScriptNode.h"
#include "src/state/GameScriptNodeDataManager.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/backlog/UIHistory.h"
#include "src/story/backlog/UIHistoryViewModel.h"
#include "src/ui/ENUM_COMMON_TEXTTYPE.h"
#include "src/ui/GameCommonFunc.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

// Looked up at each call instead of being kept, and null when the data system is missing, so
// callers check the result.
GameGlobalData* Globals() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  return data ? data->GameGlobalData() : nullptr;
}

GameCommonTextSystem* CommonTexts() {
  return GameRegistry::Get<GameCommonTextSystem>();
}

// Cuts blanks at both ends only: "  A B\t" gives "A B", and a text of blanks gives an empty view.
// The result points into the caller's characters and must not outlive them.
std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// Without a store nothing is subscribed, and a store registered later is not picked up. The
// handlers hold a weak reference to a small holder of `this`, not `this` itself, because they stay
// in the store's lists after this object is gone.
GameHistorySystem::GameHistorySystem() : m_self(std::make_shared<GameHistorySystem*>(this)) {
  GameScriptNodeDataManager* nodes = GameRegistry::Get<GameScriptNodeDataManager>();
  if (!nodes) {
    Log::Error("[GameHistorySystem] No script-node store: the back-log records nothing");
    return;
  }
  std::weak_ptr<GameHistorySystem*> self = m_self;
  nodes->AddNodeDataEvent.push_back([self](const GameScriptNode& node) {
    if (auto alive = self.lock(); alive && *alive) (*alive)->AddHistoryShowData(node);
  });
  nodes->UpdateNodeDataEvent.push_back([self](const GameScriptNode& node) {
    if (auto alive = self.lock(); alive && *alive) (*alive)->UpdateHistoryDataBySelection(node);
  });
}

// Nulling the pointer also covers a handler that has already locked the holder: it would keep the
// holder alive, but finds no system in it.
GameHistorySystem::~GameHistorySystem() { *m_self = nullptr; }

// The index is raised before the entry is built, because the entry takes its number from it. The
// overload with a node index does not raise it; calling that one alone would give two entries the
// same number and break PositionOf.
void GameHistorySystem::AddHistoryShowData(const GameScriptNode& node) {
  if (GameGlobalData* globals = Globals()) globals->AddHistoryIndex();
  AddHistoryShowData(node, node.NodeIndex);
}

void GameHistorySystem::AddHistoryShowData(const GameScriptNode& node, std::int32_t nodeindex) {
  if (static_cast<int>(m_HistoryDataList.size()) > GameSystemDefine::HISTORY_COUNT) {
    m_HistoryDataList.pop_front();
    // Keeps list position plus dropped count steady: with 3 dropped, position 5 stands for node 8;
    // after one more drop it is 4 + 4, still 8.
    ++_HistoryIndexDivValue;
    // The selection follows its entry; a selected entry that was dropped
    // leaves nothing selected.
    if (m_CurSelectIndex >= 0) --m_CurSelectIndex;
  }
  UIHistoryItemData entry;
  const GameGlobalData* globals = Globals();
  entry.Index = globals ? globals->HistoryIndex : 0;
  entry.ScriptNodeID = nodeindex;
  switch (node.NodeType) {
    case ENUM_SCRIPTNODE_TYPE::Talk:
      entry.DataType = ENUM_HISTORYDATA_TYPE::Text;
      if (const TalkLineSaveData* line = node.TalkData()) {
        entry.NameText = GetSpeakerName(line->SpeakerName);
        entry.ContentText = GetSpeakerContent(line->Content);
        entry.VoiceScriptName = line->SpeakerVoiceScriptName;
      }
      break;
    case ENUM_SCRIPTNODE_TYPE::Selection:
      entry.DataType = ENUM_HISTORYDATA_TYPE::Selection;
      entry.ContentText = GetSelectionStr(node.SelectionData());
      break;
    case ENUM_SCRIPTNODE_TYPE::Review:
      entry.DataType = ENUM_HISTORYDATA_TYPE::Review;
      if (const GameCommonTextSystem* texts = CommonTexts())
        entry.ContentText = texts->GetCommonText(ENUM_COMMON_TEXTTYPE::Review);
      break;
    // An Empty node still gets its entry, without texts; skipping it would shift the node
    // positions of all later entries.
    case ENUM_SCRIPTNODE_TYPE::Empty:
      break;
  }
  m_HistoryDataList.push_back(std::move(entry));
}

void GameHistorySystem::UpdateHistoryDataBySelection(const GameScriptNode& node) {
  if (m_HistoryDataList.empty()) return;
  UIHistoryItemData& last = m_HistoryDataList.back();
  if (last.DataType != ENUM_HISTORYDATA_TYPE::Selection) return;
  last.ContentText = GetSelectionStr(node.SelectionData());
}

void GameHistorySystem::OpenHistoryView() {
  if (const GameGlobalData* globals = Globals(); globals && globals->IsRestrictMenu) return;
  // An empty back-log gives -1, which means nothing selected, and the form still opens with a
  // count of 0.
  m_CurSelectIndex = Count() - 1;
  UIHistoryViewModel view;
  view.MaxCount = Count();
  // Jumping needs a line older than the newest entry; the newest is selected.
  view.isJump = false;
  view.isPlayVoice = !m_HistoryDataList.empty() && !m_HistoryDataList.back().VoiceScriptName.empty();
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<UIHistory>(view);
  else Log::Error("[GameHistorySystem] No form facade: the back-log cannot open");
  if (SoundManager* sound = GameRegistry::Get<SoundManager>()) sound->StopVoice();
}

int GameHistorySystem::PositionOf(const UIHistoryItemData& data) const {
  // The entries are numbered one after another, so an entry's place is its
  // distance from the oldest kept one. This holds whether the numbering
  // began at 0 (after a reset) or at 1 (the run-time index starts at 0 and
  // is raised before the first entry when no reset came first).
  if (m_HistoryDataList.empty()) return -1;
  // With the oldest kept entry numbered 12, number 15 is at position 3, while number 11 gives -1
  // because it was dropped. The wider type keeps the subtraction from overflowing.
  const long long position = static_cast<long long>(data.Index) - m_HistoryDataList.front().Index;
  return position >= 0 && position < Count() ? static_cast<int>(position) : -1;
}

// The range test must come first, since it guards the element access. Of 5 entries only positions
// 0 to 3 can qualify; choices and review entries never do.
bool GameHistorySystem::CanJumpTo(int position) const {
  return position >= 0 && position < Count() - 1 &&
         m_HistoryDataList[static_cast<std::size_t>(position)].DataType == ENUM_HISTORYDATA_TYPE::Text;
}

// `data` is the caller's copy and may be older than the list, so only its number is used and the
// live entry is read again. The selection is set before the redraw, so cells that ask
// GetHistoryItemData during it get the new marks. An entry dropped meanwhile clears the selection
// and hides both buttons.
void GameHistorySystem::OnHistoryItemClick(const UIHistoryItemData& data, const ItemCallback&) {
  m_CurSelectIndex = PositionOf(data);
  if (OnRefreshHistoryList) OnRefreshHistoryList();
  if (m_CurSelectIndex < 0) {
    RaiseRefreshButton(false, false);
    return;
  }
  const UIHistoryItemData& selected = m_HistoryDataList[static_cast<std::size_t>(m_CurSelectIndex)];
  RaiseRefreshButton(!selected.VoiceScriptName.empty(), CanJumpTo(m_CurSelectIndex));
}

void GameHistorySystem::OnHistoryVoicePlay() {
  if (m_CurSelectIndex < 0 || m_CurSelectIndex >= Count()) return;
  const std::string& voice = m_HistoryDataList[static_cast<std::size_t>(m_CurSelectIndex)].VoiceScriptName;
  if (voice.empty()) return;
  if (VoicePlayer) {
    VoicePlayer(voice);
  } else if (SoundManager* sound = GameRegistry::Get<SoundManager>()) {
    sound->PlayVoice(voice);
  } else {
    Log::Warning("[GameHistorySystem] No sound manager: \"{0}\" is not replayed", voice);
  }
}

void GameHistorySystem::OnHistoryJump() {
  GameCommonTextSystem* texts = CommonTexts();
  if (!texts) {
    Log::Error("[GameHistorySystem] No common texts: the jump cannot ask first");
    return;
  }
  // The answer may come after the systems were rebuilt, so the back-log is
  // looked up again when the player answers.
  texts->ShowCommonUI(ENUM_COMMON_TEXTTYPE::HistoryJumpConfirm, {}, nullptr, [](bool result, const std::any& data) {
    if (GameHistorySystem* self = GameRegistry::Get<GameHistorySystem>())
      self->OnHistoryJumpComfirmCallback(result, data);
  });
}

void GameHistorySystem::OnHistoryJumpComfirmCallback(bool result, const std::any&) {
  if (result) OnHistoryJumpConfirmSuccess();
}

// The target is looked up before the review node is added, as that addition comes back through the
// store's event and can drop an entry and shift the selection. `nodes` needs no second check,
// because `found` is only set when the store exists.
void GameHistorySystem::OnHistoryJumpConfirmSuccess() {
  if (m_CurSelectIndex < 0) return;
  GameScriptNodeDataManager* nodes = GameRegistry::Get<GameScriptNodeDataManager>();
  const GameScriptNode* found = nodes ? nodes->GetScriptNode(_HistoryIndexDivValue + m_CurSelectIndex) : nullptr;
  if (found) {
    // A copy: appending the review node may move the store's nodes.
    const GameScriptNode target = *found;
    nodes->AddScriptNode(GameScriptReviewNode(nodes->Snapshot()));
    if (IProcessTransfer* transfer = IProcessTransfer::Current()) transfer->DungeonTransferToDungeonByHistory(target);
    else Log::Error("[GameHistorySystem] No process transfer: the jump back cannot run");
  } else {
    Log::Warning("[GameHistorySystem] No script node at {0}: the jump back only closes the back-log",
                 _HistoryIndexDivValue + m_CurSelectIndex);
  }
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UIHistory>();
  m_CurSelectIndex = -1;
}

std::optional<UIHistoryItemData> GameHistorySystem::GetHistoryItemData(int index) const {
  if (index < 0 || index >= Count()) return std::nullopt;
  UIHistoryItemData data = m_HistoryDataList[static_cast<std::size_t>(index)];
  data.IsSelected = data.IsTop = data.IsDown = false;
  // The marks are set on the returned copy, never in the list. Here the oldest entry comes first,
  // so position 0 gets IsDown, the newest IsTop and those between get both. A single entry takes
  // the first branch and gets IsDown. A selected review entry stays unmarked.
  if (index == m_CurSelectIndex &&
      (data.DataType == ENUM_HISTORYDATA_TYPE::Selection || data.DataType == ENUM_HISTORYDATA_TYPE::Text)) {
    data.IsSelected = true;
    if (index == 0) {
      data.IsDown = true;
    } else if (index == Count() - 1) {
      data.IsTop = true;
    } else {
      data.IsTop = data.IsDown = true;
    }
  }
  return data;
}

std::vector<UIHistoryItemData> GameHistorySystem::GetScrollDataList() const {
  std::vector<UIHistoryItemData> out;
  out.reserve(m_HistoryDataList.size());
  const int count = Count();
  // The index is signed so that the loop can end below 0; an empty list starts at -1 and is
  // skipped.
  for (int i = count - 1; i >= 0; --i) {
    UIHistoryItemData data = m_HistoryDataList[static_cast<std::size_t>(i)];
    data.IsSelected = data.IsTop = data.IsDown = false;
    if (i == m_CurSelectIndex &&
        (data.DataType == ENUM_HISTORYDATA_TYPE::Selection || data.DataType == ENUM_HISTORYDATA_TYPE::Text)) {
      data.IsSelected = true;
      // The order is reversed here, so the marks are mirrored against GetHistoryItemData: the
      // oldest entry is now last and gets IsTop, the newest gets IsDown.
      if (i == 0) {
        data.IsTop = true;
      } else if (i == count - 1) {
        data.IsDown = true;
      } else {
        data.IsTop = data.IsDown = true;
      }
    }
    out.push_back(std::move(data));
  }
  return out;
}

// Counts the store's nodes, not the kept entries. With 5 nodes, 0 gives 4 and 4 gives 0, so
// applying it twice returns the start; 5 gives -1, as does any index without a store.
int GameHistorySystem::ConvertHistoryIndex(int index) {
  const GameScriptNodeDataManager* nodes = GameRegistry::Get<GameScriptNodeDataManager>();
  const int n = nodes ? nodes->GetScriptNodeCount() : 0;
  return index >= 0 && index < n ? n - 1 - index : -1;
}

// The list and the dropped count must be reset together, or positions would no longer lead to the
// right nodes.
void GameHistorySystem::ResetData() {
  m_HistoryDataList.clear();
  _HistoryIndexDivValue = 0;
  if (GameGlobalData* globals = Globals()) globals->ResetHistoryIndex();
}

std::string GameHistorySystem::GetSpeakerName(std::string_view name) {
  return GameCommonFunc::ConvertRoleName(Trim(name));
}

std::string GameHistorySystem::GetSpeakerContent(std::string_view text) { return GameCommonFunc::ConvertContent(text); }

std::string GameHistorySystem::GetSelectionStr(const SelectionSaveData* record) {
  if (!record) return {};
  std::string out;
  for (std::size_t i = 0; i < record->SelectionTextArr.size(); ++i) {
    // Both marks are two characters wide, so the answers line up: A and B with SelIndex 1 give "
    // A\n->B\n". An index outside the answers marks none.
    out += static_cast<std::int32_t>(i) == record->SelIndex ? "->" : "  ";
    out += record->SelectionTextArr[i];
    out += '\n';
  }
  return out;
}

std::string GameHistorySystem::GetSpeakerNameAndText(const TalkLineSaveData& record) {
  std::string out;
  const std::string name = GetSpeakerName(record.SpeakerName);
  // A line without a speaker gets no blank name line; the content is always followed by a line
  // break.
  if (!name.empty()) out += name + '\n';
  out += GetSpeakerContent(record.Content) + '\n';
  return out;
}

// Tokens start at 1, which leaves 0 free for "not subscribed", as the form uses it. The handler is
// first called at the next raise, not here.
int GameHistorySystem::SubscribeRefreshHistoryButton(RefreshButtonHandler handler) {
  const int token = m_nextToken++;
  m_OnRefreshHistoryButtonHandle.emplace_back(token, std::move(handler));
  return token;
}

void GameHistorySystem::UnsubscribeRefreshHistoryButton(int token) {
  std::erase_if(m_OnRefreshHistoryButtonHandle, [token](const auto& entry) { return entry.first == token; });
}

void GameHistorySystem::RaiseRefreshButton(bool isVoice, bool isJump) {
  // A handler may unsubscribe while it runs.
  const auto handlers = m_OnRefreshHistoryButtonHandle;
  for (const auto& [token, handler] : handlers)
    if (handler) handler(isVoice, isJump);
}

}  // namespace avg
