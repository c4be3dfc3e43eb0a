#include "src/story/talk/TalkAction.h"

#include <array>
#include <optional>

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/core/NumberText.h"
#include "src/sound/SoundManager.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/state/GameScriptNodeDataManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/talk/TalkSystem.h"

namespace avg {

namespace {

constexpr std::array<std::string_view, 4> kKeys = {"name", "content", "texttype", "seltext"};

// Whether the colon at `at` is escaped (an odd run of backslashes before it).
bool Escaped(std::string_view text, std::size_t at) {
  std::size_t n = 0;
  while (at > n && text[at - n - 1] == '\\') ++n;
  return n % 2 == 1;
}

struct Fields {
  std::optional<std::string> name, content, texttype, seltext;
  std::optional<std::string>* Slot(std::string_view key) {
    if (key == "name") return &name;
    if (key == "content") return &content;
    if (key == "texttype") return &texttype;
    if (key == "seltext") return &seltext;
    return nullptr;
  }
};

// A key starts the text or follows a blank, is one of the line's keys and
// is followed by an unescaped colon; its value runs to the blank before
// the next key.
Fields Parse(std::string_view text) {
  struct Mark {
    std::size_t keyStart, valueStart;
    std::string_view key;
  };
  std::vector<Mark> marks;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0 && text[i - 1] != ' ') continue;
    for (std::string_view key : kKeys) {
      if (text.substr(i, key.size()) != key) continue;
      const std::size_t colon = i + key.size();
      if (colon < text.size() && text[colon] == ':' && !Escaped(text, colon)) {
        marks.push_back({i, colon + 1, key});
        break;
      }
    }
  }
  Fields fields;
  for (std::size_t m = 0; m < marks.size(); ++m) {
    std::size_t end = m + 1 < marks.size() ? marks[m + 1].keyStart - 1 : text.size();
    if (end < marks[m].valueStart) end = marks[m].valueStart;
    if (auto* slot = fields.Slot(marks[m].key))
      *slot = TalkAction::Unescape(text.substr(marks[m].valueStart, end - marks[m].valueStart));
  }
  return fields;
}

std::optional<int> Int(const std::optional<std::string>& value) {
  return value ? ParseNumber<int>(*value) : std::nullopt;
}

TalkSystem* Talk() {
  return GameRegistry::Get<TalkSystem>();
}

GameScriptNodeDataManager* Nodes() { return GameRegistry::Get<GameScriptNodeDataManager>(); }

// The state layer below learns from here where the story stands and whom
// to tell that the stage changed; the hooks hold no object, only the getters.
void WireStateHooks() {
  if (GameScriptNodeDataManager* nodes = Nodes(); nodes && !nodes->ScriptPositionSource)
    nodes->ScriptPositionSource = [] {
      const AVGModule* story = AVGModule::Current();
      return story ? ScriptPosition{story->CurrentScript(), story->CurFunctionName()} : ScriptPosition{};
    };
  if (GameSaveDataCommandManager* commands = GameRegistry::Get<GameSaveDataCommandManager>();
      commands && !commands->OnRecordChanged)
    commands->OnRecordChanged = [] {
      if (TalkSystem* talk = Talk()) talk->UpdateTalkCommand();
    };
}

// The node of the line rebuilt with a fresh stage snapshot (a refreshed
// node names no voice).
void RefreshNode(const std::string& name, const std::string& content, std::int32_t index) {
  if (GameScriptNodeDataManager* nodes = Nodes()) nodes->UpdateTextNode(name, content, "", index);
}

}  // namespace

std::string TalkAction::Unescape(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == ':' || value[i + 1] == '\\')) ++i;
    out += value[i];
  }
  return out;
}

std::string TalkAction::Escape(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 4);
  for (char c : value) {
    if (c == ':' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string TalkAction::ArgsOf(std::string_view name, std::string_view content, std::int32_t talkType) {
  std::string text = "name:";
  text += Escape(name);
  text += " content:";
  text += Escape(content);
  text += " texttype:";
  text += std::to_string(talkType);
  return text;
}

TalkAction::TalkAction(std::string_view name, std::string_view content, std::int32_t talkType)
    : m_SpeakerName(name), m_Content(content), m_TalkType(talkType) {
  param.Name = m_SpeakerName;
  param.Content = m_Content;
  dirtyType = SaveCond::NotSave;
  target = m_SpeakerName;
  args = ArgsOf(name, content, talkType);
}

TalkAction::TalkAction(std::string_view text) {
  dirtyType = SaveCond::NotSave;
  args = std::string(text);
  Fields fields = Parse(text);
  if (!fields.name || !fields.content) Log::Error("TalkAction: a line needs a name and a content: {0}", text);
  if (fields.name) m_SpeakerName = *fields.name;
  if (fields.content) m_Content = *fields.content;
  param.Name = m_SpeakerName;
  param.Content = m_Content;
  target = m_SpeakerName.empty() ? ClassName() : m_SpeakerName;
  m_TalkType = Int(fields.texttype).value_or(-1);
  m_isSelText = Int(fields.seltext).value_or(0) != 0;
}

void TalkAction::Do() {
  state = ActionState::Complete;
  TalkSystem* talk = Talk();
  if (!talk) {
    // No talk system (a story run before the tables): nothing can show the
    // line, so it ends here instead of holding the batch for ever.
    ReportEnd();
    return;
  }
  WireStateHooks();
  talk->SetCompletionTicket(EndTicket());
  if (m_isSelText) talk->ShowTalkBySel(param.Name, param.Content, m_TalkType, Index);
  else talk->ShowTalk(param.Name, param.Content, m_TalkType, Index);
  // The line becomes a node of the play (in the story process only), with
  // the stage as it stands now.
  // The node names the line's voice for the back-log's replay.
  const SoundManager* sound = GameRegistry::Get<SoundManager>();
  if (GameScriptNodeDataManager* nodes = Nodes())
    nodes->AddTextNode(m_SpeakerName, m_Content, sound ? sound->CurVoiceStr() : std::string(), Index);
  // The handlers outlive the command in the task list: they hold what they
  // need, never the command.
  const std::int32_t index = Index;
  if (BatchSystem* batches = BatchSystem::Current())
    batches->SetBatchEndEvent([name = m_SpeakerName, content = m_Content, index] {
      RefreshNode(name, content, index);
      BatchEnd();
    });
  talk->UpdateTalkAction = [name = m_SpeakerName, content = m_Content, index] { RefreshNode(name, content, index); };
  if (GameDataSystem* data = GameRegistry::Get<GameDataSystem>()) data->AddReadTextNum(Index);
}

void TalkAction::UpdateTalkAction() { RefreshNode(m_SpeakerName, m_Content, Index); }

void TalkAction::BatchEnd() {
  if (GameSaveDataCommandManager* commands = GameRegistry::Get<GameSaveDataCommandManager>())
    commands->RemoveCommandInfo(ENUM_SAVE_COMMAND::VOICE);
}

}  // namespace avg
