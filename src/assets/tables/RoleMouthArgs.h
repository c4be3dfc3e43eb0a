#pragma once
// Where a character state's mouth frames sit in its face picture, and its
// text form: the argument text of the mouth's frame-strip animator, which
// runs it in lip-sync mode. The reader is the eye layout's.
#include <string>
#include <string_view>

#include "src/assets/tables/RoleEyeArgs.h"

namespace avg {

struct RoleMouthArgs {
  float StartX = 0;
  float StartY = 0;
  float Height = 0;
  float Width = 0;
  float PosX = 0;
  float PosY = 0;
  float Edge = 0;
  float MarginX = 0;

  // Three frames played backwards, once per lip-sync trigger; the text ends with a blank.
  std::string ToString() const { return rolestrip::Text(*this, " mouth:true "); }
  // See rolestrip::Read: the layout is unchanged when it returns false.
  bool StrToParam(std::string_view text, std::string* why = nullptr) { return rolestrip::Read(*this, text, why); }
  bool operator==(const RoleMouthArgs&) const = default;
};

}  // namespace avg
