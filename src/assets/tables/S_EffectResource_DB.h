#pragma once
// A stage effect: its file, bundle and script. Positions and scale are stored
// in hundredths; a scale of 0 means 1.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_EffectResource_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_EffectResource_DB";

  std::uint32_t ID = 0;
  std::int32_t EffectID = 0;
  TableText EffectFlag;
  TableText EffectFileName;
  std::int32_t EffectType = 0;
  float EffectPosX = 0;
  float EffectPosY = 0;
  float EffectScale = 0;
  TableText EffectABName;
  TableText EffectScriptName;
  bool isLoop = false;

  std::uint32_t GetGUID() const { return ID; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("ID", ID);
    v.I32("EffectID", EffectID);
    v.Str("EffectFlag", EffectFlag);
    v.Str("EffectFileName", EffectFileName);
    v.I32("EffectType", EffectType);
    v.Scaled("EffectPosX", EffectPosX, 100.0f);
    v.Scaled("EffectPosY", EffectPosY, 100.0f);
    v.Scaled("EffectScale", EffectScale, 100.0f, ScaledZero::IsOne);
    v.Str("EffectABName", EffectABName);
    v.Str("EffectScriptName", EffectScriptName);
    v.Bool("isLoop", isLoop);
  }
};

}  // namespace avg
