#pragma once
// The whole visible state of one character on stage: its pictures and their
// bundles, where its eye and mouth strips lie on the face sheet, where it
// stands, on which layer and at which sibling index, its scale, tint and
// opacity, and the camera shifts applied to it. One record per character,
// keyed by RoleName; the character model shares it with whoever updates it
// in place (the character tweens, the character camera).
//
// Its text (25 fields joined by "=") is a stored format: every visible change
// is written into the stage-state record as this text, and a loaded save
// rebuilds the character from it. Texts come from save files, so reading
// checks them whole first: a short text, or a number or integer field that
// does not read, leaves the record as it was and says why.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "src/assets/tables/RoleEyeArgs.h"
#include "src/assets/tables/RoleMouthArgs.h"

namespace avg {

enum class ENUM_ROLEARGS_TYPE : std::int32_t { ShowRole = 0, ChangeEmotion = 1 };

class RoleEmoArgs {
 public:
  static constexpr std::size_t FieldCount = 25;
  static constexpr char Separator = '=';

  RoleEyeArgs EyeArgs;
  RoleMouthArgs MouthArgs;
  std::string RoleName;
  std::string RoleVoiceName;
  std::string BodyPath;
  std::string FacePath;
  std::string CamArgs;
  float PosX = 0;
  float PosY = 0;
  float OffsetX = 0;
  float OffsetY = 0;
  float CamPosX = 0;
  float CamPosY = 0;
  float CamPermanentPosX = 0;
  float CamPermanentPosY = 0;
  engine::Color CharaColor{0, 0, 0, 0};
  std::int32_t Layer = 0;
  float Alpha = 0;
  std::string BodyABName;
  std::string FaceABName;
  float Size = 0;
  ENUM_ROLEARGS_TYPE ArgsType = ENUM_ROLEARGS_TYPE::ShowRole;
  // -1: append as the layer's last child.
  std::int32_t IndexInLayer = 0;

  // The 25-field text: eye text, mouth text, RoleName, BodyPath, FacePath,
  // PosX, PosY, Layer, Alpha, BodyABName, FaceABName, RoleVoiceName,
  // IndexInLayer, ArgsType, OffsetX, OffsetY, CamArgs, Size, CamPosX,
  // CamPosY, CamPermanentPosX, CamPermanentPosY, and the tint's red, green
  // and blue as 0-255 (its alpha is not kept).
  std::string ToString() const;

  // The record a text holds, or none (with the reason in `why`). Fields after
  // the 25th are ignored; the tint reads back with alpha 1.
  static std::optional<RoleEmoArgs> Parse(std::string_view text, std::string* why = nullptr);
  // Fills this record from a text; an empty text changes nothing. On a bad
  // text nothing changes and it returns false.
  bool StrToParam(std::string_view text, std::string* why = nullptr);

  // How many "=" fields a text has (a cut-in record has 10).
  static std::size_t CountFields(std::string_view text);
  // A colour component as stored: times 255 to the nearest integer, halves to
  // even, within 0..255.
  static int ColorByte(float component);
};

using RoleEmoArgsPtr = std::shared_ptr<RoleEmoArgs>;

}  // namespace avg
