/*
 * Edits the argument texts of the stage-state record in place. The part rewrites share one path:
 * look up the entry, cut its text at single spaces, replace the part whose key matches, and join
 * again, so the other parts keep their order. The effect flag is spliced in by character position
 * instead. A lookup that finds nothing changes nothing, and UpdateCommandInfo and
 * UpdateEffectCommandInfo report that as false, which lets the caller decide whether to react.
 */
#include "src/state/GameSaveDataCommand.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace avg {

namespace {

// The text cut at every single space, empty parts kept.
std::vector<std::string> SplitSpaces(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(' ', start);
    if (at == std::string_view::npos) {
      // The rest after the last space is a part too, so the result holds at least one part even
      // for an empty text.
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// The parts joined by single spaces. Split and join are inverse, so a text
// rewritten again and again never grows.
std::string JoinSpaces(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += ' ';
    out += parts[i];
  }
  return out;
}

// The key of a "key:value" part that holds exactly one ':'; "" otherwise.
std::string_view PartKey(std::string_view part) {
  const std::size_t colon = part.find(':');
  if (colon == std::string_view::npos || part.find(':', colon + 1) != std::string_view::npos) return {};
  return part.substr(0, colon);
}

}  // namespace

std::string GameSaveDataCommand::NumberText(float value) {
  // The size bound keeps the cast to long long in range. 2.0 becomes "2" and negative zero "0",
  // while 0.5 goes on to the shortest form below.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15f) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
  }
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void GameSaveDataCommand::AddCommandInfo(ENUM_SAVE_COMMAND key, std::string_view args) {
  std::string text(args);
  // A slide tween given as "x:5" is stored as "x:5 t:0 imme:true".
  if (key == ENUM_SAVE_COMMAND::SlideTween) text += " t:0";
  else if (key == ENUM_SAVE_COMMAND::FG) text += " alpha:1";
  text += " imme:true";
  CommandDic.Set(key, std::move(text));
}

bool GameSaveDataCommand::UpdateCommandInfo(ENUM_SAVE_COMMAND key, std::string_view value) {
  std::string* text = CommandDic.Find(key);
  if (!text || text->empty()) return false;
  std::vector<std::string> parts = SplitSpaces(*text);
  if (key == ENUM_SAVE_COMMAND::FG || key == ENUM_SAVE_COMMAND::Item) {
    for (std::string& part : parts) {
      // The whole key must match, so an "alpha:1" part is left alone: "a:1 alpha:1" with the value
      // "0.5" becomes "a:0.5 alpha:1".
      if (PartKey(part) == "a") {
        part = "a:" + std::string(value);
        break;
      }
    }
  } else if (key == ENUM_SAVE_COMMAND::AdjustLayer) {
    // SplitSpaces never returns an empty list, so front() is valid here.
    parts.front() = std::string(value);
  }
  std::string joined = JoinSpaces(parts);
  // Both searches give npos when the text is nothing but spaces; the entry then stays in the map
  // with an empty text.
  const std::size_t first = joined.find_first_not_of(' ');
  const std::size_t last = joined.find_last_not_of(' ');
  *text = first == std::string::npos ? std::string() : joined.substr(first, last - first + 1);
  return true;
}

bool GameSaveDataCommand::UpdateEffectCommandInfo(std::uint32_t id, std::string_view flag) {
  std::string* text = EffectCommandDic.Find(id);
  if (!text) return false;
  // With the flag "f", "p|q" becomes "p~f"; a text without '|' is kept whole before the '~'.
  const std::size_t bar = text->find('|');
  std::string updated = bar == std::string::npos ? *text : text->substr(0, bar);
  updated += '~';
  updated += flag;
  *text = std::move(updated);
  return true;
}

std::string GameSaveDataCommand::GetRoleCommandInfo(std::string_view name) const {
  const std::string* text = RoleCommandDic.Find(std::string(name));
  return text ? *text : std::string();
}

std::string GameSaveDataCommand::GetBGCommandInfo(std::string_view key) const {
  const std::string* text = BGCommandDic.Find(std::string(key));
  return text ? *text : std::string();
}

void GameSaveDataCommand::UpdateBGCommandInfo(std::string_view key, const SaveCommandRect& rect) {
  std::string* text = BGCommandDic.Find(std::string(key));
  if (!text || text->empty()) return;
  std::vector<std::string> parts = SplitSpaces(*text);
  for (std::string& part : parts) {
    // k points into part's own characters, so it must not be read after part is assigned; the
    // else-if chain makes sure of that.
    const std::string_view k = PartKey(part);
    if (k == "x") part = "x:" + NumberText(rect.x);
    else if (k == "y") part = "y:" + NumberText(rect.y);
    else if (k == "width") part = "width:" + NumberText(rect.width);
    else if (k == "height") part = "height:" + NumberText(rect.height);
  }
  *text = JoinSpaces(parts);
}

void GameSaveDataCommand::UpdateBGCommandInfo(std::string_view key, float alpha) {
  std::string* text = BGCommandDic.Find(std::string(key));
  if (!text || text->empty()) return;
  std::vector<std::string> parts = SplitSpaces(*text);
  for (std::string& part : parts) {
    if (PartKey(part) == "a") {
      part = "a:" + NumberText(alpha);
      break;
    }
  }
  *text = JoinSpaces(parts);
}

std::unique_ptr<GameSaveDataCommand> GameSaveDataCommand::Copy() const {
  auto copy = std::make_unique<GameSaveDataCommand>();
  // Setting the entries in iteration order on an empty record reproduces this record's order.
  CommandDic.ForEach([&](ENUM_SAVE_COMMAND k, const std::string& v) { copy->CommandDic.Set(k, v); });
  LoopSECommandDic.ForEach([&](const std::string& k, const std::string& v) { copy->LoopSECommandDic.Set(k, v); });
  EffectCommandDic.ForEach([&](std::uint32_t k, const std::string& v) { copy->EffectCommandDic.Set(k, v); });
  return copy;
}

}  // namespace avg
