#pragma once
// The argument record of one tween command, shared by every tween of that
// command. It is read from the command's text: blank-separated tokens of a
// parameter name (ENUM_TWEEN_PARAMNAME, or its number), a colon and a value,
// e.g. "Time:1.5 SlideDir:Right FuncName:7 ColorStr:#000000 Alpha:1 Layer:5".
//
// The text may come from a damaged save, so the reader never throws: a
// token that is not one name and one value, an unknown name, or a value that
// does not read as its type (a number, an integer, True/False) is logged
// and skipped, and the field keeps its default. Numbers must be finite.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "src/core/TweenDirection.h"
#include "src/stage/tweens/ENUM_TWEEN_PARAMNAME.h"

namespace avg {

class TweenArgs {
 public:
  // Every field at zero, false or empty.
  TweenArgs() = default;
  // Reads the text (see the top of the file); an empty text gives the defaults.
  explicit TweenArgs(std::string_view text);
  virtual ~TweenArgs() = default;

  // Sets one field from its text value. False (and a log line naming the
  // value) when the value does not read as the field's type; the field is
  // then left as it was.
  bool SetTweenArg(ENUM_TWEEN_PARAMNAME name, std::string_view value);
  // The older form's getter; always empty.
  const void* GetTweenArg(ENUM_TWEEN_PARAMNAME) const { return nullptr; }

  // "{name}:{value}" with numbers in their shortest form ("1", "0.5",
  // "-1280") and booleans as "True" / "False".
  static std::string ConvertTweenArgToStr(ENUM_TWEEN_PARAMNAME name, std::string_view value);
  static std::string ConvertTweenArgToStr(ENUM_TWEEN_PARAMNAME name, const char* value) {
    return ConvertTweenArgToStr(name, std::string_view(value));
  }
  static std::string ConvertTweenArgToStr(ENUM_TWEEN_PARAMNAME name, float value);
  static std::string ConvertTweenArgToStr(ENUM_TWEEN_PARAMNAME name, int value);
  static std::string ConvertTweenArgToStr(ENUM_TWEEN_PARAMNAME name, bool value);

  // The 26 fields the text sets, written back as a text in the enumeration's
  // order (the reader gives the same record back). For tests and checks.
  std::string ToText() const;
  // Whether the 26 text fields are equal.
  bool SameTextFields(const TweenArgs& other) const;

  // Tokens skipped while reading (logged); 0 for a clean text.
  int SkippedTokens() const { return m_skipped; }

  float Time = 0;
  std::string Name;
  std::string RoleName;
  std::int32_t Seed = 0;
  std::string SeedList;
  bool imme = false;
  float x = 0, y = 0, offx = 0, offy = 0, scale = 0, sx = 0, sy = 0, layer = 0, rotate = 0, alpha = 0;
  std::string colorstr;
  engine::Color color{0, 0, 0, 0};
  std::string easestr;
  std::int32_t ease = 0;
  bool Fullwin = false;
  float SetPivotX = 0, SetPivotY = 0, SetX = 0, SetY = 0, SetZ = 0, SetAlpha = 0;
  std::string SetColor;
  bool SaveIgnore = false, Remove = false;
  std::string Rename;
  float gx = 0, gy = 0, lx = 0, ly = 0, WinPivot = 0, PivotX = 0, PivotY = 0, BodyAlpha = 0, TimeRatio = 0,
        TimeExtra = 0, BounceX = 0, BounceY = 0, BounceTime = 0;
  bool StopBounce = false, Shake = false;
  float Strength = 0, Vibrato = 0, Random = 0, Width = 0, Height = 0;
  // Zero like every field (Up) until the text names a direction; a word
  // that names none gives None.
  TweenDirection tweendir = static_cast<TweenDirection>(0);
  std::string FuncType;
  float RoleDelayTime = 0;
  std::string FuncName;
  std::int32_t ImageType = 0;
  float DelayTime = 0;
  std::int32_t ShakeType = 0, ShakePower = 0, ShakeGear = 0, ShakeRange = 0;
  bool IsAdjustLayer = false;
  std::string CamArgsPosX, CamArgsPosY, CamArgsSize;

 private:
  int m_skipped = 0;
};

}  // namespace avg
