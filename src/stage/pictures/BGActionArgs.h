#pragma once
// The record of one shown background: what the background command shows and
// what the stage-state record keeps under the background's seed, so a loaded
// save rebuilds it. Its text form is the sixteen fields in order joined by
// "+" with no escape, so neither text field may hold a "+" (the picture table
// refuses such names when it loads).
//
// The text comes back from saved records, so reading it is checked: a text
// of fewer than sixteen parts, or a number field that is not a finite number
// of its type, is refused whole with a reason and leaves the record as it
// was. Parts after the sixteenth are ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace avg {

class BGActionArgs {
 public:
  static constexpr int FieldCount = 16;
  static constexpr char Separator = '+';

  BGActionArgs() = default;

  std::string Path;    // asset name of the picture in its bundle
  std::string ABName;  // bundle that holds it
  float Alpha = 0;
  float PosX = 0;
  float PosY = 0;
  float Width = 0;   // 0: the texture's own width
  float Height = 0;  // 0: the texture's own height
  float Size = 0;
  float Layer = 0;
  float RotateX = 0;  // turn about the vertical axis: (RotateX - 1) x 90 degrees
  float RotateY = 0;  // turn about the horizontal axis: (RotateY - 1) x 90 degrees
  std::uint32_t ImgID = 0;
  std::int32_t BGSeed = 0;
  float RealWidth = 0;
  float RealHeight = 0;
  std::string Name;  // "Bg"

  // The text form: "Path+ABName+Alpha+...+Name"; whole numbers without a
  // decimal point, other floats in the shortest form that reads back the
  // same, never with a "+" (a large exponent is written "1e24").
  std::string ToString() const;

  // Fills the record from a text form. On a malformed text the record keeps
  // its values, `why` (when given) says which field failed, and false comes back.
  bool StrToParam(std::string_view str, std::string* why = nullptr);
  // The record of a text form, or empty (with the reason in `why`).
  static std::optional<BGActionArgs> Parse(std::string_view str, std::string* why = nullptr);

  // How the record writes one number (also used by the other stage texts).
  static std::string NumberText(float value);

  bool operator==(const BGActionArgs&) const = default;
};

}  // namespace avg
