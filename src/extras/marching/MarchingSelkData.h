#pragma once
// The records of the chapter screen: its panels, its chapter items, the
// choices of one visit and the view records the form shows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/extras/selectrole/SelectRoleSystem.h"

namespace avg {

enum class ENUM_MARCHINGSELK_VIEWSTATE { Chapter = 0, ChapterDetail = 1, SelectRole = 2, Feeling = 3 };

enum class ENUM_MARCHINGSELK_CHAPTERITEM_TYPE { Title = 0, Text = 1, TextAndNotSelRole = 2 };

// One entry of the chapter list: a title picture or a chapter's text.
struct UIMarchingSelkChapterItemData {
  explicit UIMarchingSelkChapterItemData(ENUM_MARCHINGSELK_CHAPTERITEM_TYPE type) : ChapterItemDataType(type) {}
  virtual ~UIMarchingSelkChapterItemData() = default;
  std::uint32_t ChapterItemId = 0;
  ENUM_MARCHINGSELK_CHAPTERITEM_TYPE ChapterItemDataType;
  std::uint32_t ChapterDetailId = 0;
  // Read again from the item's main flag whenever a page holding it is built.
  bool isUnlock = false;
  std::string FlagName;
};

struct UIMarchingSelkChapterTitleItemData : UIMarchingSelkChapterItemData {
  UIMarchingSelkChapterTitleItemData() : UIMarchingSelkChapterItemData(ENUM_MARCHINGSELK_CHAPTERITEM_TYPE::Title) {}
  std::string TitleIconName;
  std::int32_t TitleIconPosY = 0;
};

struct UIMarchingSelkChapterTextItemData : UIMarchingSelkChapterItemData {
  UIMarchingSelkChapterTextItemData() : UIMarchingSelkChapterItemData(ENUM_MARCHINGSELK_CHAPTERITEM_TYPE::Text) {}
  std::string Text;
};

struct UIMarchingSelkChapterTextAndSelRoleItemData : UIMarchingSelkChapterItemData {
  UIMarchingSelkChapterTextAndSelRoleItemData()
      : UIMarchingSelkChapterItemData(ENUM_MARCHINGSELK_CHAPTERITEM_TYPE::TextAndNotSelRole) {}
  std::string Text;
};

// The text of a text item of either kind ("" for a title item).
const std::string& ChapterItemText(const UIMarchingSelkChapterItemData& item);

// The choices of one visit of the screen.
struct MarchingSelkResponseData {
  std::int32_t FeelingValue = 0;
  std::string ScriptName;
  std::string FuncName;
  std::uint32_t RoleId = 0;
  std::string ChapterName;
  std::string FeelingState;
  std::string TitleName;
  std::string RoleShowName;
};

using ChapterItemPtr = std::shared_ptr<UIMarchingSelkChapterItemData>;

struct UIMarchingSelkChapterViewData {
  std::vector<ChapterItemPtr> ChapterDataList;  // one page, in display order
  std::int32_t SliderCount = 0;
  std::int32_t SliderIndex = 0;
};

struct UIMarchingSelkChapterDetailViewData {
  std::string TitleName;
  std::string TitleIcon;
  std::string Content;
  std::string Icon;
  std::int32_t TitleIconX = 0;
};

struct UIMarchingSelkSelectRoleViewData {
  std::vector<SingleSelectRoleData> SelectRoleDataList;
};

struct UIMarchingSelkViewData {
  ENUM_MARCHINGSELK_VIEWSTATE ViewState = ENUM_MARCHINGSELK_VIEWSTATE::Chapter;
  UIMarchingSelkChapterViewData ChapterViewData;
  UIMarchingSelkChapterDetailViewData ChapterDetailViewData;
  UIMarchingSelkSelectRoleViewData SelectRoleData;
  // Show the panel again as it was left, without rebuilding it.
  bool isReverse = false;
};

}  // namespace avg
