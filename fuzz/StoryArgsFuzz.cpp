// libFuzzer entry: a story command's argument text ("name:A content:Hello
// world texttype:1") through every reader the commands use: the dictionary
// cut, the number and colour readers, the vector helpers, the line texts and
// the flow commands. Bad tokens are logged and skipped; nothing may throw
// but the documented colour error and a wait with no usable time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "src/story/runner/AVGUtils.h"
#include "src/story/runner/ActionBase.h"
#include "src/story/commands/FlagSaveAction.h"
#include "src/story/commands/JumpToFunctionInFile.h"
#include "src/story/talk/NovelAction.h"
#include "src/story/commands/SamleAction.h"
#include "src/story/talk/TalkAction.h"
#include "src/story/commands/TransferFlagAction.h"
#include "src/story/commands/UnlockCGAction.h"
#include "src/story/commands/WaitAction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const std::string_view text = avgfuzz::Text(data, size);
  using avg::AVGUtils;

  AVGUtils::StringDict dict = AVGUtils::str2dict(text);
  for (const auto& [key, value] : dict) {
    (void)AVGUtils::ParseInt(value);
    (void)AVGUtils::ParseFloat(value);
    (void)AVGUtils::IntValue(dict, key);
    if (auto c = AVGUtils::tryHex2color(value, 1.0f)) (void)AVGUtils::color2hex(*c);
    try {
      (void)AVGUtils::hex2color(value, 0.5f);
    } catch (const std::invalid_argument&) {
    }
  }
  (void)AVGUtils::dict2str(dict);

  AVGUtils::StringDict texts;
  AVGUtils::NumberDict numbers;
  AVGUtils::str2dict(text, &texts, &numbers);
  (void)AVGUtils::getVec2FromDict(numbers, "x y", 0, 0);
  (void)AVGUtils::getVec3FromDict(numbers, "x  z", 1, 2, 3);
  (void)AVGUtils::dict2str(numbers);

  // A talk or novel line's text form (a loaded save, the factory): what the
  // parser takes apart must come back through the writer unchanged.
  avg::TalkAction talk(text);
  avg::TalkAction again(avg::TalkAction::ArgsOf(talk.m_SpeakerName, talk.m_Content, talk.m_TalkType));
  if (again.m_SpeakerName != talk.m_SpeakerName || again.m_Content != talk.m_Content) std::abort();
  avg::NovelAction novel(text);
  avg::NovelAction novelAgain(avg::NovelAction::ArgsOf(novel.m_Content));
  if (novelAgain.m_Content != novel.m_Content) std::abort();

  // The flow commands' readers: a wait that is made always ends.
  try {
    avg::WaitAction wait(text);
    if (!(wait.Waiting() >= 0) || wait.Waiting() == std::numeric_limits<float>::infinity()) std::abort();
  } catch (const std::invalid_argument&) {
  }
  (void)avg::TransferFlagAction(text).Value();
  (void)avg::FlagSaveAction(text).Switch();
  (void)avg::JumpToFunctionInFile(text).Func();
  (void)avg::UnlockCGAction(text).Id();
  (void)avg::SamleAction(text).TextId();

  avg::ActionBase action;
  (void)action.SetArgs(text);
  (void)AVGUtils::ParseInt(text);
  (void)AVGUtils::ParseFloat(text);
  return 0;
}
