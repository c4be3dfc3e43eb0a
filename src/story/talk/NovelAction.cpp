#include "src/story/talk/NovelAction.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/story/talk/NovelSystem.h"
#include "src/story/talk/TalkAction.h"

namespace avg {

namespace {

constexpr std::string_view kKey = "content:";

}  // namespace

std::string NovelAction::ArgsOf(std::string_view content) {
  std::string text(kKey);
  text += TalkAction::Escape(content);
  return text;
}

NovelAction::NovelAction(std::string_view text) {
  dirtyType = SaveCond::TillRemove;
  target = ClassName();
  args = std::string(text);
  // The line is the only key: everything after it is the text, blanks and
  // colons included, so nothing inside a line can change it.
  const std::size_t at = text.find(kKey);
  if (at != 0 && (at == std::string_view::npos || text[at - 1] != ' ')) {
    Log::Error("NovelAction: a novel line needs a content: {0}", text);
    return;
  }
  m_Content = TalkAction::Unescape(text.substr(at + kKey.size()));
  sd["content"] = m_Content;
}

std::unique_ptr<NovelAction> NovelAction::FromContent(std::string_view content) {
  auto line = std::make_unique<NovelAction>(ArgsOf(content));
  line->m_Content = std::string(content);
  line->sd["content"] = line->m_Content;
  return line;
}

void NovelAction::Do() {
  state = ActionState::Complete;
  NovelSystem* novel = GameRegistry::Get<NovelSystem>();
  if (!novel) {
    // Nothing can show or count the line: it ends here instead of holding
    // the batch for ever.
    Log::Error("NovelAction: no novel system; the line is counted unseen");
    ReportEnd();
    return;
  }
  if (!novel->ShowTalk(m_Content)) {
    Log::Error("NovelAction: no novel page can be shown; the line is counted unseen");
    ReportEnd();
    return;
  }
  // The handler outlives the command in the task list: it keeps the ticket.
  novel->SubscribeTextComplete([ticket = EndTicket()] { ticket.Report(); });
}

}  // namespace avg
