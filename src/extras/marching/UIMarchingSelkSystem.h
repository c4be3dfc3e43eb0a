#pragma once
// The chapter screen's logic: the chapter list page by page (eleven items a
// page, listed from the last down), a chapter's detail, the role it
// follows (picked on a role card unless the chapter fixes it), a high or low
// affection value, the confirm question, and the chapter's start with the
// role and the affection stored as save flags of the new play. The open
// panels are kept on a stack; closing one shows the one below as it was.
#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <stack>
#include <string>
#include <vector>

#include "src/extras/marching/MarchingSelkData.h"

namespace avg {

class UIMarchingSelkSystem {
 public:
  // Items a page holds.
  static constexpr int kPageItems = 11;

  UIMarchingSelkSystem();

  bool IsMarchingUnlock() const;
  ENUM_MARCHINGSELK_VIEWSTATE GetMarchingSelkUIState() const;

  void StartOpenUIView();
  void OnChapterSliderValueChange(float value);
  void OnChapterItemClick(std::uint32_t detailid);
  void OnMarchingSelkRoleIconClick();
  void OnRoleClick(std::uint32_t roleid);
  void OnMarchingSelkFeelingMaxClick();
  void OnMarchingSelkFeelingMinClick();
  void CloseMarchingSelkChapterUIView();
  void CloseMarchingSelkChapterDetailUIView();
  void CloseMarchingSelkSelectRoleUIView();
  void CloseMarchingSelkFeelingUIView();
  // The back key: closes the panel on top.
  void CloseMarchingSelkUI();
  void OpenNameView();
  void SetInputName(std::string name) { _inputname = std::move(name); }

  // One page from `start`: at most eleven items, the last first. Refreshes
  // the unlock state of the items on it.
  std::vector<ChapterItemPtr> GetChapterItemList(int start);
  // The slider's highest index: the items past the first page, never below 0.
  int SliderCount() const;
  static std::string ConvertChapterDetailContent(const std::string& content);
  // The confirm question: the common text with the chapter, its title, the
  // role and "高" or "低" for {0} to {3}.
  std::string SendDataInfoConvert(const std::string& text) const;
  void SendDataCallback(bool result, const std::any& data);
  void SendDataSuccessCallback(const std::map<std::string, int>& flags);

  // For tests and the form.
  const std::vector<ChapterItemPtr>& ChapterItems() const { return _chapterDataList; }
  const std::vector<SingleSelectRoleData>& RoleCards() const { return m_SelectRoleDataList; }
  const MarchingSelkResponseData& Response() const { return m_ResponseData; }
  std::size_t StackDepth() const { return m_ViewStateStack.size(); }
  int ChapterSliderIndex() const { return _chaptersliderindex; }
  const std::optional<std::string>& InputName() const { return _inputname; }
  // The save flags the confirm question last carried.
  const std::map<std::string, int>& PendingFlags() const { return m_pendingFlags; }

 private:
  void InitSelectRoleDataList();
  void InitChapterData();
  void OpenMarchingSelkChapterUIView();
  void OpenMarchingSelkSelectRoleUIView();
  void OpenMarchingSelkFeelingUIView();
  void ChooseRole(std::uint32_t roleid);
  void SendData();
  void Show(UIMarchingSelkViewData view);
  void PopAndShowTop();
  // Whether the chapter's detail row and story function exist.
  bool Playable(const UIMarchingSelkChapterItemData& item) const;

  std::vector<ChapterItemPtr> _chapterDataList;
  std::vector<SingleSelectRoleData> m_SelectRoleDataList;
  std::stack<ENUM_MARCHINGSELK_VIEWSTATE> m_ViewStateStack;
  std::int32_t _minFeelingValue = 0;
  std::int32_t _maxFeelingValue = 0;
  std::int32_t _chaptersliderindex = 0;
  std::uint32_t m_ChapterDetailID = 0;
  std::optional<std::string> _inputname;
  MarchingSelkResponseData m_ResponseData;
  std::map<std::string, int> m_pendingFlags;
};

}  // namespace avg
