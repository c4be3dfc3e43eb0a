/*
 * Gathers stateless helpers for story text, script arguments, colours, volumes, resource paths and
 * random choices. Those that depend on the save or the settings find the game data module through
 * DataSystem and fall back to a neutral value when there is none. Script arguments pass through
 * splitArgs into ConvertStr2StringDic, and the two load calls share FolderJoined for their paths.
 * Input out of range mostly gives an empty string or a default instead of an error.
 */
#include "src/ui/GameCommonFunc.h"

#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/core/Format.h"
#include "engine/input/Screen.h"
#include "engine/platform/Random.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/assets/GameSystemDefine.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/assets/loaders/NewAssetFileLoader.h"
#include "src/assets/loaders/ResourceObject.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/state/ENUM_VOICESETTING_ITEM.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/BaseUIForm.h"

namespace avg {
namespace {

const std::array<std::string, 10>& NumChineseArr() {
  static const std::array<std::string, 10> _numChineseArr = {"零", "一", "二", "三", "四",
                                                             "五", "六", "七", "八", "九"};
  return _numChineseArr;
}

// The game data module if the frame holds one. It is the registry's own
// (one module per class); looking it up this way does not create it.
GameDataSystem* DataSystem() {
  for (const auto& module : GameFrameEntry::Modules())
    if (auto* data = dynamic_cast<GameDataSystem*>(module.get())) return data;
  return nullptr;
}

// Empty when there is no data module, so a placeholder is then replaced by nothing.
std::string PlayerName() {
  GameDataSystem* data = DataSystem();
  return data ? data->SaveDataMgr()->GetRoleName() : std::string();
}

// Tests single bytes, so only ASCII blanks are trimmed; a full-width space in UTF-8 text stays.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

// A type without a folder keeps the bare name here, whereas GetResourcesPath answers such a type
// with an empty string.
std::string FolderJoined(ENUM_RESTYPE restype, std::string_view name) {
  std::string folder = GameCommonFunc::GetFilePathByResType(restype);
  if (folder.empty()) return std::string(name);
  return folder + "/" + std::string(name);
}

}  // namespace

// Only this exact name is filled in; a name that merely contains the placeholder is returned
// unchanged.
std::string GameCommonFunc::ConvertRoleName(std::string_view name) {
  if (name == "PLOM #Name[1]") return engine::Format("PLOM {0}", PlayerName());
  return std::string(name);
}

std::string GameCommonFunc::ConvertContent(std::string_view content) {
  std::string out(content);
  std::size_t pos = out.find(kNamePlaceholder);
  // Leaves early so that text without a placeholder costs no module lookup.
  if (pos == std::string::npos) return out;
  const std::string player = PlayerName();
  while (pos != std::string::npos) {
    out.replace(pos, kNamePlaceholder.size(), player);
    // Past the inserted name, so a name holding the placeholder is kept as it is.
    pos = out.find(kNamePlaceholder, pos + player.size());
  }
  return out;
}

// Cuts from the end, because a value may contain blanks and only the blank before a key's colon
// separates tokens. "t:a b c:1" gives "c:1" first and then "t:a b", so the tokens come out in
// reverse order.
std::vector<std::string> GameCommonFunc::splitArgs(std::string_view args) {
  std::vector<std::string> list;
  std::string_view r = args;
  while (!r.empty()) {
    const std::size_t c = r.rfind(':');
    // Outside the format: the rest is kept as one token.
    if (c == std::string_view::npos) {
      list.emplace_back(r);
      break;
    }
    // The blank nearest before the last colon ends the token; position 0
    // never does, so a text that starts with a blank keeps it.
    std::size_t b = 0;
    // Stops at 1: the index is unsigned, so a loop running down past 0 would wrap around.
    for (std::size_t i = c; i >= 1; --i) {
      if (r[i] == ' ') {
        b = i;
        break;
      }
    }
    if (b == 0) {
      list.emplace_back(r);
      break;
    }
    list.emplace_back(Trim(r.substr(b)));
    // The remainder keeps any further blanks before the cut, so the last token can end in one;
    // ConvertStr2StringDic trims again for that reason.
    r = r.substr(0, b);
  }
  return list;
}

// Since splitArgs delivers the last token first and later writes overwrite, the leftmost of two
// equal keys wins: "k:1 k:2" gives k = "1".
std::map<std::string, std::string> GameCommonFunc::ConvertStr2StringDic(std::string_view args) {
  std::map<std::string, std::string> dic;
  for (const std::string& token : splitArgs(args)) {
    if (token.empty()) continue;
    std::string_view trimmed = Trim(token);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= trimmed.size(); ++i) {
      // The end of the text counts as a separator, so the last part is stored as well, even when
      // it is empty: "k:" gives k an empty value.
      if (i == trimmed.size() || trimmed[i] == ':') {
        parts.push_back(trimmed.substr(start, i - start));
        start = i + 1;
      }
    }
    // Exactly one colon is required. "a:b:c" makes three parts and is logged and skipped, while
    // the other tokens are still used.
    if (parts.size() == 2) {
      dic[std::string(parts[0])] = std::string(parts[1]);
    } else {
      Log::Plain::Error("脚本参数错误: " + token);
    }
  }
  return dic;
}

// Joins the ids with bars: {3, 7} becomes "3|7", and an empty span gives an empty string.
std::string GameCommonFunc::ConvertTweenType(std::span<const std::int32_t> args) {
  std::string text;
  for (std::int32_t id : args) {
    if (!text.empty()) text += '|';
    text += std::to_string(id);
  }
  return text;
}

// The match is exact and case-sensitive, so "up" gives None.
TweenDirection GameCommonFunc::getDirection(std::string_view str) {
  static const std::unordered_map<std::string_view, TweenDirection> directions = {
      {"Up", TweenDirection::Up},           {"Right", TweenDirection::Right},
      {"Down", TweenDirection::Down},       {"Left", TweenDirection::Left},
      {"InOutLR", TweenDirection::InOutLR}, {"OutInLR", TweenDirection::OutInLR},
      {"InOutUD", TweenDirection::InOutUD}, {"OutInUD", TweenDirection::OutInUD},
      {"Fade", TweenDirection::Fade},
  };
  auto it = directions.find(str);
  return it == directions.end() ? TweenDirection::None : it->second;
}

// Picks the tint from a save flag. Without a data module the flag is -1, which like any value not
// listed gives white, leaving a multiplied picture unchanged.
engine::Color GameCommonFunc::GetCharaColorByFlag() {
  using D = GameSystemDefine;
  GameDataSystem* data = DataSystem();
  const int flag = data ? data->SaveDataMgr()->GetFlagData("色変化判定") : -1;
  auto rgb = [](int r, int g, int b) {
    return engine::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                         static_cast<float>(b) / 255.0f, 1.0f);
  };
  switch (flag) {
    case 0: return rgb(D::COLOR_NOON_R, D::COLOR_NOON_G, D::COLOR_NOON_B);
    case 1: return rgb(D::COLOR_EV_R, D::COLOR_EV_G, D::COLOR_EV_B);
    case 2: return rgb(D::COLOR_NIGHT_R, D::COLOR_NIGHT_G, D::COLOR_NIGHT_B);
    case 3: return rgb(D::COLOR_BLACK_R, D::COLOR_BLACK_G, D::COLOR_BLACK_B);
    case 6: return rgb(D::COLOR_ROOM_R, D::COLOR_ROOM_G, D::COLOR_ROOM_B);
    case 9: return rgb(D::COLOR_EV2_R, D::COLOR_EV2_G, D::COLOR_EV2_B);
    default: return engine::Color::White();
  }
}

float GameCommonFunc::GetRoleVoiceNum(int roleid) {
  // -1 marks an id outside 1..28 and is no volume, so callers must tell it apart from a real one.
  if (roleid < 1 || roleid > 28) return -1;
  GameDataSystem* data = DataSystem();
  // No settings yet: full volume, as for a volume item the settings lack.
  if (!data) return 1.0f;
  // The role items sit five above the role ids: role 1 reads item 6 and role 28 reads item 33.
  return data->GetgameMenuSetting()->GetVolume(static_cast<ENUM_VOICESETTING_ITEM>(roleid + 5));
}

float GameCommonFunc::GetOtherVoiceNum() {
  GameDataSystem* data = DataSystem();
  if (!data) return 1.0f;
  return data->GetgameMenuSetting()->GetVolume(ENUM_VOICESETTING_ITEM::OtherVol);
}

std::string GameCommonFunc::GetFeelingSelkFlagByRoleID(std::uint32_t roleid) {
  using D = GameSystemDefine;
  static constexpr std::array<std::string_view, 12> flags = {
      D::FLAG_FEELING_GARV, D::FLAG_FEELING_ZUB, D::FLAG_FEELING_VYX, D::FLAG_FEELING_LUSK,
      D::FLAG_FEELING_FENK, D::FLAG_FEELING_CUVE, D::FLAG_FEELING_JOM, D::FLAG_FEELING_TOLV,
      D::FLAG_FEELING_WOV,  D::FLAG_FEELING_QOX,  D::FLAG_FEELING_WESP, D::FLAG_FEELING_QIRN};
  // Ids start at 1 and the array at 0, so id 12 reads flags[11]; id 0 is refused before the
  // subtraction could wrap.
  if (roleid < 1 || roleid > flags.size()) return "";
  return std::string(flags[roleid - 1]);
}

std::string GameCommonFunc::GetRoleName(std::uint32_t roleid) { return roleid == 1 ? "GARV" : ""; }

std::string GameCommonFunc::ConvertSingleIntegerToChinese(int singlenum) {
  if (singlenum < 0 || singlenum > 9) return "";
  return NumChineseArr()[static_cast<std::size_t>(singlenum)];
}

// Covers 0 to 99. The tens digit is left out below 20 and a zero unit is not written: 10 gives 十,
// 15 gives 十五, 20 gives 二十 and 47 gives 四十七.
std::string GameCommonFunc::ConvertIntegerToString(int num) {
  if (num < 0 || num > 99) return "";
  if (num < 10) return ConvertSingleIntegerToChinese(num);
  const int u = num % 10;
  if (num < 20) return u == 0 ? "十" : "十" + ConvertSingleIntegerToChinese(u);
  return ConvertSingleIntegerToChinese(num / 10) + "十" + (u == 0 ? std::string() : ConvertSingleIntegerToChinese(u));
}

// Sorts in place, largest first. The early return keeps the size minus one from being formed for
// an empty span.
void GameCommonFunc::QuickSort(std::span<int> array) {
  if (array.empty()) return;
  QuickSort(array, 0, static_cast<int>(array.size()) - 1);
}

void GameCommonFunc::QuickSort(std::span<int> array, int left, int right) {
  // Ranges of fewer than two elements pass unchecked because the loop below never touches them.
  if (left < right && (left < 0 || static_cast<std::size_t>(right) >= array.size())) {
    Log::Plain::Error(engine::Format("QuickSort: range {0}..{1} outside an array of {2}", left, right, array.size()));
    return;
  }
  while (left < right) {
    // Taking the pivot out leaves a hole at left, which the two scans fill in turn from the
    // opposite side. With {3, 5, 1} the 5 moves to the front and the pivot 3 lands in the middle:
    // {5, 3, 1}.
    const int pivot = array[left];
    int i = left, j = right;
    while (i < j) {
      while (i < j && array[j] <= pivot) --j;
      if (i < j) array[i] = array[j];
      while (i < j && array[i] > pivot) ++i;
      if (i < j) array[j] = array[i];
    }
    array[i] = pivot;
    QuickSort(array, left, i - 1);
    // The right part is handled by the loop itself; only the left part recurses.
    left = i + 1;
  }
}

// Enlarges the camera size on screens narrower than the design so that the designed width stays in
// view. A 16:9 design on a 4:3 screen turns size 6 into 8; wider screens keep the size.
float GameCommonFunc::ConvertAdaptableCameraSize(float sizeHeight) {
  const double designW = GameSystemDefine::SCREEN_WIDTH(), designH = GameSystemDefine::SCREEN_HEIGHT();
  const double screenW = engine::Screen::Width(), screenH = engine::Screen::Height();
  // Without a design or screen size there is no aspect to adapt to.
  if (designW <= 0 || designH <= 0 || screenW <= 0 || screenH <= 0) return sizeHeight;
  const double design = designW / designH;
  const double screen = screenW / screenH;
  if (screen < design) return static_cast<float>(sizeHeight * design * screenH / screenW);
  return sizeHeight;
}

std::string GameCommonFunc::ConvertChapterToText(std::string_view chaptername) {
  if (chaptername.empty() || !GameRegistry::Get<DB_Manager>()) return "";
  T_DB<S_SaveInfo_DB>& table = GameRegistry::Get<DB_Manager>()->SaveInfoDB;
  // The by-order walk uses a cursor kept in the table, so it must be rewound first, and calling
  // this during another such walk over SaveInfoDB would disturb that walk.
  table.ResetByOrder();
  std::string found;
  while (const S_SaveInfo_DB* row = table.GetDataByOrder()) {
    // Ids are compared as text without padding, except 99, which is written "099": "7" matches id
    // 7, while "07" and "99" match nothing.
    const std::string text = row->ChapterID == 99 ? "099" : std::to_string(row->ChapterID);
    if (found.empty() && text == chaptername) found = row->ChapterName;
  }
  return found;
}

// "099" is the same spelling ConvertChapterToText uses for id 99.
std::string GameCommonFunc::GetChapterIconByName(std::string_view chaptername) { return chaptername == "099" ? "0" : "1"; }

// An empty result means the type has no folder; FolderJoined and GetResourcesPath each handle that
// in their own way.
std::string GameCommonFunc::GetFilePathByResType(ENUM_RESTYPE restype) {
  switch (restype) {
    case ENUM_RESTYPE::atlas: return "Atlas";
    case ENUM_RESTYPE::bytefile: return "bytefile";
    case ENUM_RESTYPE::image: return "image";
    case ENUM_RESTYPE::effect: return "Effect";
    case ENUM_RESTYPE::scene: return "Scene";
    default: return "";
  }
}

std::string GameCommonFunc::GetResourcesPath(std::string_view filename, ENUM_RESTYPE restype) {
  std::string folder = GetFilePathByResType(restype);
  if (folder.empty()) return "";
  return folder + "/" + std::string(filename);
}

// The handler runs only after a successful load, so a caller cannot wait on it to learn of a
// failure.
void GameCommonFunc::GetAsyncUnit(ENUM_RESTYPE restype, std::string_view name, AsyncUnitHandler handler) {
  KResourceModule::LoadBundleAsync(FolderJoined(restype, name),
                                   [handler = std::move(handler)](bool isOk, const ResourceObject& obj) {
                                     if (isOk && handler) handler(obj);
                                   });
}

// Follows the same contract as GetAsyncUnit but goes through NewAssetFileLoader in its async mode.
void GameCommonFunc::GetNewAsyncUnit(ENUM_RESTYPE restype, std::string_view name, AsyncUnitHandler handler) {
  NewAssetFileLoader::Load(
      FolderJoined(restype, name),
      [handler = std::move(handler)](bool isOk, const ResourceObject& obj) {
        if (isOk && handler) handler(obj);
      },
      LoaderMode::Async);
}

// Draws one class with equal chances. An empty list is logged and answered with BG, so the caller
// still gets a class it can create.
FormClass GameCommonFunc::CreateRandomPreloadUIType(std::span<const FormClass> types) {
  if (types.empty()) {
    Log::Plain::Error("error preload uitype is OutOfBounds");
    return FormClass::Of<BG>();
  }
  const int draw = engine::Random::Default().Range(0, static_cast<int>(types.size()));
  if (draw < 0 || draw >= static_cast<int>(types.size())) {
    // Range(0, n) never answers outside the table; keep the screen usable anyway.
    Log::Plain::Error("error preload uitype is OutOfBounds");
    return types.front();
  }
  return types[static_cast<std::size_t>(draw)];
}

float GameCommonFunc::GetRandFloat(float a, float b) {
  const float r = engine::Random::Default().Range(a, b);
  const float c = std::fmod(r, 65535.0f) / 65535.0f;
  return c * a + (1 - c) * b;
}

}  // namespace avg
