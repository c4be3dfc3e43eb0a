#pragma once
// Stateless functions that the story engine, the stage, the screens and the
// start-up flow share: the player-name placeholder, «key:value» argument
// texts, slide direction words, the character tint, per-character voice
// volumes, numerals, chapter names, a descending sort, the camera size for
// the screen's aspect, the start-up loading screen and two small
// asynchronous asset loads.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "src/assets/tables/ENUM_RESTYPE.h"
#include "src/core/TweenDirection.h"

namespace avg {

class FormClass;
class ResourceObject;

class GameCommonFunc {
 public:
  GameCommonFunc() = delete;

  // "PLOM #Name[1]" (exactly) becomes "PLOM " and the player name; any other
  // name is returned as it is.
  static std::string ConvertRoleName(std::string_view name);
  // Every "#Name[1]" of the line becomes the player name.
  static std::string ConvertContent(std::string_view content);

  // Splits an argument text into «key:value» tokens from its end, so a value
  // may hold blanks while a key may not. The last token comes first. A text
  // without any ":" is one token.
  static std::vector<std::string> splitArgs(std::string_view args);
  // The tokens of splitArgs as key and value; a token that does not split
  // into exactly two parts at ":" is logged and skipped. A key given twice
  // keeps its leftmost value.
  static std::map<std::string, std::string> ConvertStr2StringDic(std::string_view args);

  // The numbers of tween ids (the stage's ENUM_TWEEN_TYPE values) in list
  // order joined by "|", the function list of a tween command ("0|1");
  // an empty list gives "".
  static std::string ConvertTweenType(std::span<const std::int32_t> args);
  template <typename E>
    requires std::is_enum_v<E>
  static std::string ConvertTweenType(std::span<const E> args) {
    std::vector<std::int32_t> numbers;
    numbers.reserve(args.size());
    for (E e : args) numbers.push_back(static_cast<std::int32_t>(e));
    return ConvertTweenType(std::span<const std::int32_t>(numbers));
  }
  template <typename E>
    requires std::is_enum_v<E>
  static std::string ConvertTweenType(std::initializer_list<E> args) {
    return ConvertTweenType(std::span<const E>(args.begin(), args.size()));
  }

  // The direction of a slide word (exact, case-sensitive); None for any other.
  static TweenDirection getDirection(std::string_view str);
  // The character tint picked by the save flag "色変化判定"; white when the
  // flag is absent or names no tint.
  static engine::Color GetCharaColorByFlag();

  // The voice volume of character 1 to 28; -1 for any other id.
  static float GetRoleVoiceNum(int roleid);
  // The volume of every other voice.
  static float GetOtherVoiceNum();
  // The save flag holding the affection of route character 1 to 12; "" for other ids.
  static std::string GetFeelingSelkFlagByRoleID(std::uint32_t roleid);
  // The display name of a route character; only character 1 is settled, others give "".
  static std::string GetRoleName(std::uint32_t roleid);

  // Chinese numerals of 0 to 99; "" outside that range.
  static std::string ConvertIntegerToString(int num);
  // The numeral of one digit 0 to 9; "" for anything else.
  static std::string ConvertSingleIntegerToChinese(int singlenum);

  // Sorts in place, largest first (the stage layers rely on this order).
  static void QuickSort(std::span<int> array);
  // Sorts positions left to right inclusive; bounds outside the array are
  // logged and nothing is sorted.
  static void QuickSort(std::span<int> array, int left, int right);

  // The orthographic size that keeps the whole design width on a screen
  // narrower than the design; sizeHeight itself on a wider or equal one.
  static float ConvertAdaptableCameraSize(float sizeHeight);

  // One of the start-up loading screens (UIPreloadForms.h lists the twelve in
  // their draw order), drawn with equal chance from the engine's shared
  // random source, so a seeded run shows the same one. The screens live above
  // this folder, so their list is handed in.
  static FormClass CreateRandomPreloadUIType(std::span<const FormClass> types);

  // The chapter name whose chapter text ("099" for chapter 99, else its
  // number) equals chaptername; "" when none does.
  static std::string ConvertChapterToText(std::string_view chaptername);
  static std::string GetChapterIconByName(std::string_view chaptername);

  // The folder word of a resource type; "" for role, ui and font.
  static std::string GetFilePathByResType(ENUM_RESTYPE restype);
  static std::string GetResourcesPath(std::string_view filename, ENUM_RESTYPE restype);

  using AsyncUnitHandler = std::function<void(const ResourceObject&)>;
  // Loads the asset at the type's folder and name asynchronously; the
  // handler runs only on success.
  static void GetAsyncUnit(ENUM_RESTYPE restype, std::string_view name, AsyncUnitHandler handler);
  static void GetNewAsyncUnit(ENUM_RESTYPE restype, std::string_view name, AsyncUnitHandler handler);

  static float GetRandFloat(float a, float b);

  // The placeholder of the player's name in speaker names and lines.
  static constexpr std::string_view kNamePlaceholder = "#Name[1]";
};

}  // namespace avg
