#pragma once
// The records of the picture gallery: cells and pages as the tables give
// them, cells as a page shows them, and the page data of its form.
#include <cstdint>
#include <string>
#include <vector>

namespace avg {

// A cell as read from the gallery's cell table.
struct AppreciateCGDBData {
  std::uint32_t CGId = 0;
  std::int32_t MaxNum = 0;
  std::string IconName;
  std::int32_t Index = 0;
  std::string JumpFuncName;
};

// A page (one role) as read from the gallery's page table.
struct AppreciateCGTypeData {
  std::uint32_t Id = 0;
  std::string CGTypePicName;
  std::int32_t CGCount = 0;
  std::string ScriptName;
};

// A cell as a page shows it, built fresh for every page.
struct AppreciateCGPicData {
  // The cell picture; empty while none of the cell's pictures is unlocked.
  std::string IconName;
  std::int32_t Index = 0;
  std::uint32_t CGId = 0;
  std::int32_t UnLockNum = 0;
  std::int32_t MaxNum = 0;
  bool isSelected = false;
};

enum class ENUM_APPRECIATECG_VIEWSTATE { CGList = 0, CGDetail = 1, CGRefresh = 2 };

struct UIAppreciateCGMurvCGViewData {
  std::string RolePicName;
  std::int32_t UnLockNum = 0;
  std::int32_t MaxNum = 0;
  std::vector<AppreciateCGPicData> DataList;
  bool isJump = false;
};

struct UIAppreciateCGMurvCGDetailViewData {
  std::string ABName;
  std::string ImgName;
  std::uint32_t ImgID = 0;
  std::int32_t Index = 0;
  std::int32_t MaxCount = 0;
  float RealHeight = 0;
  float RealWidth = 0;
};

struct UIAppreciateCGMurvViewData {
  ENUM_APPRECIATECG_VIEWSTATE ViewState = ENUM_APPRECIATECG_VIEWSTATE::CGList;
  UIAppreciateCGMurvCGViewData CGData;
  UIAppreciateCGMurvCGDetailViewData CGDetailData;
};

}  // namespace avg
