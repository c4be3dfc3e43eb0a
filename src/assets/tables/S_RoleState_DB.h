#pragma once
// One state of a character: body and face pictures, where its eye and mouth
// frames sit, and its place on the stage. The file holds Edge and MarginX
// once; both the eye and the mouth record take them.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/ENUM_ROLE_ID.h"
#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/RoleEyeArgs.h"
#include "src/assets/tables/RoleMouthArgs.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_RoleState_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_RoleState_DB";

  std::uint32_t ID = 0;
  ENUM_ROLE_ID RoleID{};
  TableText RoleStateName;
  RoleEyeArgs EyeArgs;
  RoleMouthArgs MouthArgs;
  TableText BodyName;
  TableText FaceNamePre;
  float StatePosX = 0;
  float StatePosY = 0;
  TableText BodyPackageName;
  TableText FacePackageName;
  TableText RoleGroupName;

  std::uint32_t GetGUID() const { return ID; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("ID", ID);
    v.Enum("RoleID", RoleID);
    v.Str("RoleStateName", RoleStateName);
    v.F32("EyeArgs.StartX", EyeArgs.StartX);
    v.F32("EyeArgs.StartY", EyeArgs.StartY);
    v.F32("EyeArgs.Width", EyeArgs.Width);
    v.F32("EyeArgs.Height", EyeArgs.Height);
    v.F32("EyeArgs.PosX", EyeArgs.PosX);
    v.F32("EyeArgs.PosY", EyeArgs.PosY);
    v.F32("MouthArgs.StartX", MouthArgs.StartX);
    v.F32("MouthArgs.StartY", MouthArgs.StartY);
    v.F32("MouthArgs.Width", MouthArgs.Width);
    v.F32("MouthArgs.Height", MouthArgs.Height);
    v.F32("MouthArgs.PosX", MouthArgs.PosX);
    v.F32("MouthArgs.PosY", MouthArgs.PosY);
    v.Str("BodyName", BodyName);
    v.Str("FaceNamePre", FaceNamePre);
    v.F32Both("Edge", EyeArgs.Edge, MouthArgs.Edge);
    v.F32("StatePosX", StatePosX);
    v.F32("StatePosY", StatePosY);
    v.Str("BodyPackageName", BodyPackageName);
    v.Str("FacePackageName", FacePackageName);
    v.Str("RoleGroupName", RoleGroupName);
    v.F32Both("MarginX", EyeArgs.MarginX, MouthArgs.MarginX);
  }
};

}  // namespace avg
