#pragma once
// The glossary: entries grouped by type, each locked until the story meets
// its word, new until the player opens it, seen after. The screen shows one
// tab per type and a window of at most 11 entries of the selected type,
// moved by a slider; the selected type is kept while the program runs.
//
// The indexes are built once the tables are loaded; the entry states live
// in the main data's two lists (seen and new).
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/extras/dictionary/DictionaryData.h"
#include "src/story/talk/TalkSystem.h"

namespace avg {

class DictionarySystem {
 public:
  // The picture bundle of the entries' icons.
  static constexpr const char* kIconBundle = "image/ui/dic/icon";

  // Builds the entries of each type and the highlight map from the tables.
  void InitGroupDicResoutceDic();

  // ---- the screen (each shows a new page in the glossary form)
  // Opens at the top of the selected type.
  void ShowDicUI();
  void OnDicTypeClick(std::uint32_t type);
  // Moves the window to the value truncated toward zero, kept inside the list.
  void OnSliderValueChange(float value);
  // Opens an unlocked entry's detail; a new entry becomes seen.
  void OnSingleDicClick(std::uint32_t id);

  // ---- pages
  std::vector<SingleDictionaryTypeData> GetDictionaryTypeData() const;
  std::vector<SingleDictionaryData> GetDictionaryPageData(std::int32_t start) const;
  std::int32_t GetCurPageMaxCount() const;
  // The text's "#n" pieces, each followed by a line break.
  static std::string ConvertContent(std::string_view content);
  // The highlight map's record for a key; DicID 0 and "" when absent.
  HighLightTextData GetDicIdByScriptName(std::string_view key) const;

  std::uint32_t CurSelectTypeID() const { return m_CurSelectTypeID; }
  std::int32_t CurPageIndex() const { return m_CurPageIndex; }
  const std::map<std::uint32_t, std::vector<std::uint32_t>>& GroupDicResourceDic() const { return m_GroupDicResourceDic; }
  // The last page shown.
  const UIDictionaryViewData& LastView() const { return m_lastView; }
  // The text of a locked slot: five "?" lines.
  static std::string LockedName();

  // Logs `line` as a warning the first time `key` is told, and never again
  // while the glossary lives (a broken row or a missing icon would
  // otherwise repeat at every refresh).
  void WarnOnce(const std::string& key, const std::string& line);
  bool Told(std::string_view key) const { return m_told.find(key) != m_told.end(); }

 private:
  void Show(UIDictionaryViewData view);
  std::int32_t MaxStart() const;

  std::map<std::uint32_t, std::vector<std::uint32_t>> m_GroupDicResourceDic;
  std::map<std::string, HighLightTextData, std::less<>> m_DicScriptNameToIdDic;
  std::int32_t m_DicSingleDataMaxCount = 11;
  std::uint32_t m_CurSelectTypeID = 1;
  std::int32_t m_CurPageIndex = 0;

  UIDictionaryViewData m_lastView;
  std::set<std::string, std::less<>> m_told;
};

}  // namespace avg
