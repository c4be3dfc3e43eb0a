#pragma once
// The page data of the novel page and of the monologue form.
#include <cstdint>
#include <string>

namespace avg {

struct NovelViewModel {
  std::int32_t TextIndex = 0;  // the slot of the line: 0 top, 1 middle, 2 bottom
  std::string Content;         // converted ("#Name[1]" already the player name)
  bool isReset = false;        // empty the page instead of showing a line
};

struct MonologueViewModel {
  std::string Text;
};

}  // namespace avg
