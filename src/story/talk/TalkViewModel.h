#pragma once
// The records of a dialogue line: its layout, the talk window's page data
// and the line as the script-node store and the back-log keep it.
#include <cstdint>
#include <string>

namespace avg {

// The layout of a line in the talk window: -1 the free-placed centre text,
// 0 to 2 the three window panels; 3 has no panel of its own.
enum class TalkType : std::int32_t { None = -1, CG = 0, Normal = 1, Memory = 2, Lucency = 3 };

struct TalkSaveData {
  std::string SpeakerName;             // as the script gave it
  std::string Content;                 // as the script gave it, before any conversion
  std::string SpeakerVoiceScriptName;  // the voice playing when the line was shown
  std::int32_t Index = -1;
};

struct TalkViewModel {
  std::string SpeakerName;  // converted
  std::string Content;      // converted and coloured
  std::int32_t UIType = 0;  // TalkType
  bool isHasDic = false;    // glossary words were registered for this line
  bool isTextComplete = false;
  bool isClearView = false;  // only empty the texts
  float TextPosX = 0;        // the centre text's anchored position (type -1 only)
  float TextPosY = 0;
  bool isSelText = false;  // a choice follows: the whole text at once
};

// The page of the story-time glossary pop-up: one of the terms of the line.
struct UIDictionaryPopupDetailViewModel {
  std::string Title;
  std::string Content;   // its "#n" pieces, each on a line of its own
  std::string IconName;  // picture of the glossary's icon bundle
  bool isNext = false;   // another term of the line follows
  bool isPre = false;    // the term is not the line's first
};

}  // namespace avg
