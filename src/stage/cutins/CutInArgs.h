#pragma once
// The whole visible state of one cut-in (a single picture the story puts on
// a back-canvas layer beside the characters), keyed by its group name. The
// cut-in manager keeps one per group on stage and writes its text into the
// stage-state record under the group; a loaded save hands that text back to
// CutInShowAction, so the text form is a stored format.
//
// Text form: ten fields joined by "=", in this order:
//   CutInName=CutInPath=PosX=PosY=Alpha=Layer=GroupName=IndexInLayer=ArgsType=CamArgs
// Strings as they are (empty gives an empty field), floats in their shortest
// form with a full stop ("0.5", "1", "-64"), integers in decimal. No field
// may hold "=", since only the first ten pieces are read back.
//
// The text comes back from saves, so reading it is checked: a text of fewer
// than ten pieces, a number piece that is not a finite number of its type,
// an IndexInLayer below -1 or an ArgsType other than 0 and 1 is refused
// whole, with a reason, and the record keeps its values. Pieces after the
// tenth are ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace avg {

enum class ENUM_CUTINARGS_TYPE : std::int32_t {
  ShowCutIn = 0,    // place the cut-in afresh
  ChangeCutIn = 1,  // replace the picture of a cut-in already shown
};

class CutInArgs {
 public:
  static constexpr int FieldCount = 10;
  static constexpr char Separator = '=';

  float Alpha = 0;
  std::int32_t Layer = 0;  // BackCanvasLayer value of the parent node
  float PosX = 0;          // local x under the layer node, stage pixels
  float PosY = 0;          // local y under the layer node, before the lift of 106 that placing adds
  std::string CutInPath;   // bundle of the picture (resource type role)
  std::string CutInName;   // texture asset name in that bundle
  std::string GroupName;   // key: pooled object name, manager key, record key, tween address
  std::int32_t IndexInLayer = 0;  // sibling index under the layer node; -1: append as last child
  std::string CamArgs;            // placement tokens "size:N posx:N posy:N", blank separated
  ENUM_CUTINARGS_TYPE ArgsType = ENUM_CUTINARGS_TYPE::ShowCutIn;

  std::string ToString() const;

  // Fills the record from a text form. An empty text, or a malformed one,
  // leaves the record as it was and gives false (the reason in `why`).
  bool StrToParam(std::string_view str, std::string* why = nullptr);
  // The record of a text form, or empty (the reason in `why`).
  static std::optional<CutInArgs> Parse(std::string_view str, std::string* why = nullptr);

  bool operator==(const CutInArgs&) const = default;
};

// What the placement tokens of a cut-in's CamArgs say. Each blank-separated
// token is split at ":" and counts only when it gives exactly two pieces; a
// later token of a key overrides an earlier one; other keys and values that
// are not integers are ignored.
//   size:N  scale N / 100 ("DEF_SIZE": 1)
//   posx:N  x offset N x -1280 / 720 ("POS_X": 0)
//   posy:N  y offset N x 720 / 544 ("POS_Y": 0)
struct CutInPlacement {
  float Scale = 1;
  float OffsetX = 0;
  float OffsetY = 0;

  static CutInPlacement Read(std::string_view camArgs);
  // The tokens without the ones that set an offset (a "posx" or "posy" key
  // with one value), joined by single blanks: what a record keeps once its
  // offsets are part of PosX and PosY, so a replay does not add them again.
  static std::string WithoutOffsets(std::string_view camArgs);
};

}  // namespace avg
