#pragma once
// The page records the glossary hands its screen, built fresh for every
// refresh.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace avg {

// One entry slot of the window.
struct SingleDictionaryData {
  std::string DicName;  // the name, or five "?" lines for a locked entry
  std::uint32_t DicID = 0;
  bool DicIsNew = false;  // the slot's new mark
};

// One type tab.
struct SingleDictionaryTypeData {
  std::string TypeName;
  std::uint32_t TypeID = 0;
  bool TypeIsHaveNew = false;  // the tab's new mark
  bool IsSelected = false;     // the tab's selected look
};

// The detail panel of an opened entry.
struct UIDictionaryDetailViewData {
  std::string Title;
  std::string Content;
  std::string PicID;  // picture of the icon bundle; "" for none
};

struct UIDictionaryViewData {
  // The window; none leaves the slots as they are.
  std::optional<std::vector<SingleDictionaryData>> SingleDictionaryDataList;
  // The tabs; none leaves the tabs on screen as they are.
  std::optional<std::vector<SingleDictionaryTypeData>> SingleDictionaryTypeDataList;
  // The opened entry; none shows no detail.
  std::optional<UIDictionaryDetailViewData> DetailViewdata;
  std::int32_t MaxListCount = 0;     // entries of the selected type
  std::int32_t CurSilderNumber = 0;  // the slider's position, the window's start
};

}  // namespace avg
