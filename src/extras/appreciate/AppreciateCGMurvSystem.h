#pragma once
// The picture gallery's logic: pages by role with their cells, unlock
// counts, select-then-open cells, the full-screen list of a cell's unlocked
// pictures with wrap, the jump into the story at a cell's scene, and the
// bookkeeping of the full-screen pictures' loaders, released together when
// the gallery closes or jumps.
//
// Built once the tables are loaded; reads its tables in its constructor.
// Every change is shown by handing fresh page data to UIAppreciateCG.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/extras/appreciate/AppreciateCGData.h"

namespace avg {

class AssetFileLoader;

class AppreciateCGMurvSystem {
 public:
  AppreciateCGMurvSystem();

  void OpenUIView(std::uint32_t roleid);
  void LeftBtnClick();
  void RightBtnClick();
  void OnCGIconClick(std::uint32_t id);
  void NextDetailCGClick();
  void PreDetailCGClick();
  void ReturnCGDetailView();
  void OnCGJump();
  void CloseUI();
  void ReleaseCGAsset();
  void AddCGLoader(std::int32_t id, AssetFileLoader* loader);
  void AddCGABRef(std::int32_t id, const std::string& abname);

  std::int32_t GetCGUnlockCount(std::uint32_t cgid) const;
  std::int32_t GetMaxCGUnlockCount(std::uint32_t roleid) const;
  std::vector<AppreciateCGPicData> SubList(std::uint32_t id) const;
  bool isCGCanJump(std::int32_t id) const;

  std::uint32_t CurRoleID = 0;
  std::int32_t CurSelectedID = -1;
  std::int32_t CurSelectedCGDetailIndex = 0;
  std::int32_t MaxSelectedCGDetailListNumber = 0;
  std::vector<std::uint32_t> CurSelectedCGDetailList;

  // The bookkeeping, for tests and the benchmark.
  const std::map<std::string, std::int32_t>& BundleRefCounts() const { return m_CGABRefCountDic; }
  std::size_t HeldLoaderCount() const;
  const std::vector<std::uint32_t>& RoleOrder() const { return m_RoleIDList; }

 private:
  void InitCGDBDic();
  void InitCGTypeDic();
  void JumpScript(std::int32_t id);
  void SetupCGDetailList(std::uint32_t cgid);
  void RefreshUIViewBySelectedCG();
  void OpenUIDetailView(std::int32_t index);
  void Show(UIAppreciateCGMurvViewData data);
  // Unlocked, with an image row whose bundle exists.
  bool IsShown(std::uint32_t image) const;

  // Cells by page (the page's role id), in cell order: sorted by Index, so a
  // page whose indexes have gaps or come out of id order still lists each
  // cell once, at its own place.
  std::map<std::uint32_t, std::map<std::int32_t, AppreciateCGDBData>> m_CGDBDic;
  std::map<std::uint32_t, AppreciateCGTypeData> m_CGTypeDataDic;
  std::map<std::uint32_t, std::vector<std::uint32_t>> m_CGDetailListDic;
  std::vector<std::uint32_t> m_RoleIDList;
  std::map<std::string, std::int32_t> m_CGABRefCountDic;
  std::map<std::int32_t, std::vector<engine::Ref<AssetFileLoader>>> m_CGABLoaderDic;
  std::map<std::int32_t, std::string> m_CGABConvertDic;
  // Per image id: whether its row and bundle exist (looked at once).
  mutable std::map<std::uint32_t, bool> m_showable;
};

}  // namespace avg
