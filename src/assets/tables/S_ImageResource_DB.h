#pragma once
// A background, foreground, cut-in or item picture. Position, rotation, scale
// and real size are stored in tenths.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/ENUM_IMAGE_TYPE.h"
#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_ImageResource_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_ImageResource_DB";

  std::uint32_t Id = 0;
  TableText ScriptName;
  TableText Name;
  TableText Path;
  float PosX = 0;
  float PosY = 0;
  float Rotate = 0;
  float ScaleX = 0;
  float ScaleY = 0;
  ENUM_IMAGE_TYPE ImageType{};
  TableText ImageABName;
  float RealSizeWidth = 0;
  float RealSizeHeght = 0;

  std::uint32_t GetGUID() const { return Id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("Id", Id);
    v.Str("ScriptName", ScriptName);
    v.Str("Name", Name);
    v.Str("Path", Path);
    v.Scaled("PosX", PosX, 10.0f);
    v.Scaled("PosY", PosY, 10.0f);
    v.Scaled("Rotate", Rotate, 10.0f);
    v.Scaled("ScaleX", ScaleX, 10.0f);
    v.Scaled("ScaleY", ScaleY, 10.0f);
    v.Enum("ImageType", ImageType);
    v.Str("ImageABName", ImageABName);
    v.Scaled("RealSizeWidth", RealSizeWidth, 10.0f);
    v.Scaled("RealSizeHeght", RealSizeHeght, 10.0f);
  }
};

}  // namespace avg
