#pragma once
// Where a character state's eye frames sit in its face picture.
namespace avg {

struct RoleEyeArgs {
  float StartX = 0;
  float StartY = 0;
  float Height = 0;
  float Width = 0;
  float PosX = 0;
  float PosY = 0;
  float Edge = 0;
  float MarginX = 0;
};

}  // namespace avg
