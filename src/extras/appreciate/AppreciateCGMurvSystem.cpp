/*
 * Runs the picture gallery as a small state machine whose state is the current role, the selected
 * cell and the open picture list with its index. The constructor turns the tables into lookup
 * maps; clicks then change the state and rebuild page data from those maps, which Show hands to
 * the form. Unlocks are asked for anew on each rebuild, so fresh unlocks appear without rebuilding
 * the maps. Loaders registered for full-screen pictures are kept apart from this state until
 * ReleaseCGAsset lets them go.
 */
#include "src/extras/appreciate/AppreciateCGMurvSystem.h"

#include <algorithm>

#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/appreciate/UIAppreciateCG.h"
#include "src/state/GameDataSystem.h"
#include "src/state/IProcessTransfer.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

bool IsCGUnlock(std::uint32_t id) {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  return data && data->IsCGUnlock(id);
}

}  // namespace

bool AppreciateCGMurvSystem::IsShown(std::uint32_t image) const {
  // The unlock is asked first and never cached, since it can change during play; only the row and
  // bundle check below is remembered.
  if (!IsCGUnlock(image)) return false;
  auto known = m_showable.find(image);
  if (known != m_showable.end()) return known->second;
  // A picture whose row or bundle is missing could never be opened: its
  // cell counts it as locked (told once), rather than offering a black view.
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  const S_ImageResource_DB* row = db ? db->ImageResourceDB.GetData(image) : nullptr;
  bool ok = true;
  if (!row) {
    Log::Error("[AppreciateCGMurvSystem] Picture {0} has no image row; its cell shows it locked", image);
    ok = false;
  } else if (!AssetFileLoader::IsBundleResourceExist(row->Path + ".")) {
    Log::Error("[AppreciateCGMurvSystem] Picture {0} names the bundle \"{1}\", which is missing; its cell shows it "
               "locked",
               image, row->Path);
    ok = false;
  }
  // Failures are remembered too, which keeps the errors above to one per picture. A row or bundle
  // that turns up later is not noticed by this object.
  m_showable.emplace(image, ok);
  return ok;
}

AppreciateCGMurvSystem::AppreciateCGMurvSystem() {
  InitCGDBDic();
  InitCGTypeDic();
}

void AppreciateCGMurvSystem::InitCGDBDic() {
  m_CGDBDic.clear();
  m_CGDetailListDic.clear();
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return;
  for (const auto& [id, row] : db->AppreciateCGDB.DataDictionary()) {
    if (row.Index < 0) {
      Log::Error("[AppreciateCGMurvSystem] Picture cell {0} has the position {1}; it is left out", id, row.Index);
      continue;
    }
    // Pages are keyed by CGTypeID here but looked up by role id in SubList, so a role's cells are
    // found only where the two values agree.
    auto& page = m_CGDBDic[row.CGTypeID];
    AppreciateCGDBData cell{row.id, row.CGNumber, row.IconName.str(), row.Index, row.CGJumpFuncName.str()};
    // emplace keeps the cell already at the position: if two cells claim position 3 of a page, the
    // one read second is refused. The `continue` also skips its picture list.
    if (!page.emplace(row.Index, std::move(cell)).second) {
      Log::Error("[AppreciateCGMurvSystem] Picture cell {0} takes position {1} of page {2}, which an earlier cell "
                 "holds; it is left out",
                 id, row.Index, row.CGTypeID);
      continue;
    }
    // A cell with a CGNumber of 0 or less gets no list, so its unlock count is 0: it shows no icon
    // and ignores taps.
    if (row.CGNumber > 0) m_CGDetailListDic[row.id] = row.CGIDList.ToVector();
  }
}

void AppreciateCGMurvSystem::InitCGTypeDic() {
  m_RoleIDList.clear();
  m_CGTypeDataDic.clear();
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return;
  for (const auto& [id, row] : db->AppreciateCGTypeDB.DataDictionary()) {
    m_CGTypeDataDic[row.RoleID] = AppreciateCGTypeData{row.id, row.CGTypePicName.str(), row.CGCount, row.CGJumpScriptName.str()};
    // The order of the table's rows becomes the order in which LeftBtnClick and RightBtnClick page
    // through the roles.
    m_RoleIDList.push_back(row.RoleID);
  }
}

std::int32_t AppreciateCGMurvSystem::GetCGUnlockCount(std::uint32_t cgid) const {
  auto it = m_CGDetailListDic.find(cgid);
  if (it == m_CGDetailListDic.end()) return 0;
  std::int32_t n = 0;
  for (std::uint32_t image : it->second)
    if (IsShown(image)) ++n;
  return n;
}

// Adds up pictures, not cells: cells with 2, 0 and 3 shown pictures give 5. A picture listed by
// two cells counts twice.
std::int32_t AppreciateCGMurvSystem::GetMaxCGUnlockCount(std::uint32_t roleid) const {
  auto it = m_CGDBDic.find(roleid);
  if (it == m_CGDBDic.end()) return 0;
  std::int32_t n = 0;
  for (const auto& [index, cell] : it->second) n += GetCGUnlockCount(cell.CGId);
  return n;
}

std::vector<AppreciateCGPicData> AppreciateCGMurvSystem::SubList(std::uint32_t id) const {
  std::vector<AppreciateCGPicData> list;
  auto it = m_CGDBDic.find(id);
  if (it == m_CGDBDic.end()) return list;
  for (const auto& [index, cell] : it->second) {
    AppreciateCGPicData pic;
    pic.Index = cell.Index;
    pic.MaxNum = cell.MaxNum;
    pic.CGId = cell.CGId;
    pic.UnLockNum = GetCGUnlockCount(cell.CGId);
    if (pic.UnLockNum > 0) pic.IconName = cell.IconName;
    list.push_back(std::move(pic));
  }
  return list;
}

void AppreciateCGMurvSystem::Show(UIAppreciateCGMurvViewData data) {
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<UIAppreciateCG>(std::move(data));
  else Log::Error("[AppreciateCGMurvSystem] No form facade to show the picture gallery");
}

void AppreciateCGMurvSystem::OpenUIView(std::uint32_t roleid) {
  // Set even for a role without a page. Such a role is not in m_RoleIDList, so the left and right
  // buttons then do nothing.
  CurRoleID = roleid;
  UIAppreciateCGMurvViewData data;
  data.ViewState = ENUM_APPRECIATECG_VIEWSTATE::CGList;
  auto page = m_CGTypeDataDic.find(roleid);
  if (page != m_CGTypeDataDic.end()) {
    // The maximum comes from the page table while the unlocked number is counted from the cells'
    // lists; nothing here forces the two to agree.
    data.CGData.MaxNum = page->second.CGCount;
    data.CGData.RolePicName = page->second.CGTypePicName;
  } else {
    Log::Warning("[AppreciateCGMurvSystem] Role {0} has no gallery page; it shows an empty one", roleid);
  }
  data.CGData.UnLockNum = GetMaxCGUnlockCount(roleid);
  data.CGData.DataList = SubList(roleid);
  data.CGData.isJump = false;
  Show(std::move(data));
}

void AppreciateCGMurvSystem::LeftBtnClick() {
  auto it = std::find(m_RoleIDList.begin(), m_RoleIDList.end(), CurRoleID);
  if (it == m_RoleIDList.end()) return;
  const std::size_t at = static_cast<std::size_t>(it - m_RoleIDList.begin());
  // With three roles, going left from position 0 opens position 2, and from position 2 opens
  // position 1.
  OpenUIView(m_RoleIDList[at == 0 ? m_RoleIDList.size() - 1 : at - 1]);
}

void AppreciateCGMurvSystem::RightBtnClick() {
  auto it = std::find(m_RoleIDList.begin(), m_RoleIDList.end(), CurRoleID);
  if (it == m_RoleIDList.end()) return;
  const std::size_t at = static_cast<std::size_t>(it - m_RoleIDList.begin());
  // With three roles, going right from position 2 gives 3, which is past the end, so position 0
  // opens.
  OpenUIView(m_RoleIDList[at + 1 >= m_RoleIDList.size() ? 0 : at + 1]);
}

// The first tap on an unlocked cell selects it, and a second tap on the same cell opens its
// pictures. Tapping another cell moves the selection instead.
void AppreciateCGMurvSystem::OnCGIconClick(std::uint32_t id) {
  if (GetCGUnlockCount(id) <= 0) return;
  // The sign is tested before the cast because -1, meaning no selection, would turn into
  // 4294967295 and could be taken for an id.
  if (CurSelectedID < 0 || static_cast<std::uint32_t>(CurSelectedID) != id) {
    CurSelectedID = static_cast<std::int32_t>(id);
    RefreshUIViewBySelectedCG();
    return;
  }
  SetupCGDetailList(id);
  OpenUIDetailView(0);
}

// Fills only the cells and the jump flag. The role picture and the page's counts stay at their
// defaults, and the CGRefresh state tells the form which kind of update this is.
void AppreciateCGMurvSystem::RefreshUIViewBySelectedCG() {
  UIAppreciateCGMurvViewData data;
  data.ViewState = ENUM_APPRECIATECG_VIEWSTATE::CGRefresh;
  data.CGData.DataList = SubList(CurRoleID);
  if (CurSelectedID >= 0)
    for (AppreciateCGPicData& pic : data.CGData.DataList)
      pic.isSelected = pic.CGId == static_cast<std::uint32_t>(CurSelectedID);
  // With nothing selected the id is -1, which isCGCanJump answers with false.
  data.CGData.isJump = isCGCanJump(CurSelectedID);
  Show(std::move(data));
}

bool AppreciateCGMurvSystem::isCGCanJump(std::int32_t id) const {
  if (id < 0 || GetCGUnlockCount(static_cast<std::uint32_t>(id)) <= 0) return false;
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  const S_AppreciateCG_DB* row = db ? db->AppreciateCGDB.GetData(static_cast<std::uint32_t>(id)) : nullptr;
  return row && !row->CGJumpFuncName.empty();
}

void AppreciateCGMurvSystem::SetupCGDetailList(std::uint32_t cgid) {
  auto it = m_CGDetailListDic.find(cgid);
  if (it == m_CGDetailListDic.end()) return;
  // OnCGIconClick calls this only after counting at least one shown picture, so the list is filled
  // with the same pictures that the count covered.
  CurSelectedCGDetailList.clear();
  for (std::uint32_t image : it->second)
    if (IsShown(image)) CurSelectedCGDetailList.push_back(image);
  CurSelectedCGDetailIndex = 0;
  MaxSelectedCGDetailListNumber = static_cast<std::int32_t>(CurSelectedCGDetailList.size());
}

void AppreciateCGMurvSystem::OpenUIDetailView(std::int32_t index) {
  if (CurSelectedCGDetailList.empty()) return;
  // Stored before the row is looked up, so when a picture cannot be shown, the next or previous
  // tap still moves on from it instead of trying it again.
  CurSelectedCGDetailIndex = index;
  if (index < 0 || index >= static_cast<std::int32_t>(CurSelectedCGDetailList.size())) return;
  const std::uint32_t image = CurSelectedCGDetailList[static_cast<std::size_t>(index)];
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  const S_ImageResource_DB* row = db ? db->ImageResourceDB.GetData(image) : nullptr;
  if (!row) {
    Log::Error("[AppreciateCGMurvSystem] Picture {0} has no image row; nothing is shown full-screen", image);
    return;
  }
  UIAppreciateCGMurvViewData data;
  data.ViewState = ENUM_APPRECIATECG_VIEWSTATE::CGDetail;
  UIAppreciateCGMurvCGDetailViewData& d = data.CGDetailData;
  d.MaxCount = MaxSelectedCGDetailListNumber;
  d.Index = index;
  d.ImgID = row->Id;
  d.ABName = row->Path;
  d.ImgName = row->Name;
  d.RealHeight = row->RealSizeHeght;
  d.RealWidth = row->RealSizeWidth;
  Show(std::move(data));
}

void AppreciateCGMurvSystem::NextDetailCGClick() {
  if (CurSelectedCGDetailList.empty()) return;
  std::int32_t next = CurSelectedCGDetailIndex + 1;
  // With three pictures, index 2 steps to 3 and wraps to 0; PreDetailCGClick mirrors this, from 0
  // through -1 to 2.
  if (next >= MaxSelectedCGDetailListNumber) next = 0;
  OpenUIDetailView(next);
}

void AppreciateCGMurvSystem::PreDetailCGClick() {
  if (CurSelectedCGDetailList.empty()) return;
  std::int32_t prev = CurSelectedCGDetailIndex - 1;
  if (prev < 0) prev = MaxSelectedCGDetailListNumber - 1;
  OpenUIDetailView(prev);
}

void AppreciateCGMurvSystem::ReturnCGDetailView() {
  // Leaving the full-screen view also drops the selection, so the cell just viewed needs two taps
  // again to open.
  CurSelectedID = -1;
  RefreshUIViewBySelectedCG();
}

void AppreciateCGMurvSystem::OnCGJump() { JumpScript(CurSelectedID); }

// The script belongs to the current role's page and the function to the cell, so both lookups must
// succeed. If either name is empty, no transfer starts.
void AppreciateCGMurvSystem::JumpScript(std::int32_t id) {
  auto page = m_CGTypeDataDic.find(CurRoleID);
  const std::string script = page == m_CGTypeDataDic.end() ? std::string() : page->second.ScriptName;
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  const S_AppreciateCG_DB* row =
      db && id >= 0 ? db->AppreciateCGDB.GetData(static_cast<std::uint32_t>(id)) : nullptr;
  const std::string func = row ? row->CGJumpFuncName.str() : std::string();
  if (script.empty() || func.empty()) return;
  if (IProcessTransfer* transfers = IProcessTransfer::Current())
    transfers->HomeTransferToDungeonByAppreciateCG(script, func);
}

void AppreciateCGMurvSystem::CloseUI() {
  ReleaseCGAsset();
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ForceUnloadUI<UIAppreciateCG>();
}

// Adds one count to the bundle per call. ReleaseCGAsset takes one off for each loader held under
// the id, so each AddCGLoader needs one matching AddCGABRef with the same id.
void AppreciateCGMurvSystem::AddCGABRef(std::int32_t id, const std::string& abname) {
  m_CGABConvertDic[id] = abname;
  ++m_CGABRefCountDic[abname];
}

void AppreciateCGMurvSystem::AddCGLoader(std::int32_t id, AssetFileLoader* loader) {
  m_CGABLoaderDic[id].push_back(engine::Ref<AssetFileLoader>(loader));
}

std::size_t AppreciateCGMurvSystem::HeldLoaderCount() const {
  std::size_t n = 0;
  for (const auto& [id, loaders] : m_CGABLoaderDic) n += loaders.size();
  return n;
}

void AppreciateCGMurvSystem::ReleaseCGAsset() {
  for (auto& [id, loaders] : m_CGABLoaderDic) {
    auto name = m_CGABConvertDic.find(id);
    const std::string bundle = name == m_CGABConvertDic.end() ? std::string() : name->second;
    for (engine::Ref<AssetFileLoader>& ref : loaders) {
      if (AssetFileLoader* loader = ref.Get()) loader->Release();
      // The count drops even if the reference no longer yields a loader. With two loaders on one
      // bundle it goes from 2 to 1 to 0, and only the last step releases the bundle.
      auto count = m_CGABRefCountDic.find(bundle);
      if (count != m_CGABRefCountDic.end() && --count->second <= 0) {
        BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::image, bundle);
        // Erasing the entry keeps a further loader of the same bundle from releasing it a second
        // time.
        m_CGABRefCountDic.erase(count);
      }
    }
  }
  // With the loaders gone, a repeated call has nothing to walk through and lowers no count twice.
  m_CGABLoaderDic.clear();
}

}  // namespace avg
