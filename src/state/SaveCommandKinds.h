#pragma once
// The kind words of the stage-state record's keyed tables, as its lists
// write them before each text and the replay reads them back; saved files
// hold them, so they never change. The main table's kinds are written by
// their value names (SaveCommandName).
//
// A cut-in is listed as "cutin". The main table's kind CutIn (value name
// "CutIn") is a different word that nothing records under and the replay
// skips.
#include <string_view>

namespace avg::SaveCommandKind {

inline constexpr std::string_view LoopSE = "loopse";
inline constexpr std::string_view FadeOut = "fadeout";
inline constexpr std::string_view Effect = "effect";
inline constexpr std::string_view CutIn = "cutin";
inline constexpr std::string_view Role = "role";
inline constexpr std::string_view BG = "bg";

}  // namespace avg::SaveCommandKind
