/*
 * Turns script requests for cut-ins into queued stage commands and keeps what the shown groups
 * hold. Show and change requests look up a row by script name, but records, loaders and bundle
 * names are keyed by group. The request methods alter none of those maps: records and references
 * arrive through the Add methods, and RemoveCutInComplete or ClearAllCutIn lets them go. Bundles
 * are counted by the groups using them, and the last group to leave releases the bundle.
 */
#include "src/stage/cutins/CutInManager.h"

#include "engine/core/Format.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/cutins/CutInPoolSystem.h"
#include "src/stage/cutins/CutInShowAction.h"
#include "src/stage/StageActions.h"
#include "src/stage/tweens/TweenAction.h"
#include "src/stage/tweens/TweenArgs.h"
#include "src/state/GameSaveDataCommandManager.h"

namespace avg {

namespace {

using P = ENUM_TWEEN_PARAMNAME;

GameSaveDataCommandManager* Records() { return GameRegistry::Get<GameSaveDataCommandManager>(); }

CutInPoolSystem* Pool() {
  return GameRegistry::Get<CutInPoolSystem>();
}

}  // namespace

CutInManager::~CutInManager() {
  // The loaders go with the asset pools at the scene's end; only our
  // references are dropped here, never given back to a pool that is gone.
  m_LoaderDic.clear();
}

// Rebuilds the lookup from the table; without a database it stays empty and later requests find no
// row. When two rows share a script name, the later one visited replaces the earlier.
void CutInManager::InitData() {
  m_CutInDic.clear();
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return;
  for (const auto& [id, row] : db->CutInResourceDB.DataDictionary()) {
    // These three texts go into the "=" separated record, where an extra "=" would shift the
    // pieces and make CutInArgs::Parse refuse it.
    const auto unfit = [](std::string_view s) { return s.empty() || s.find('=') != std::string_view::npos; };
    if (row.ScriptName.empty() || unfit(row.CutInName) || unfit(row.Path) || unfit(row.CutInGroupName)) {
      Log::Plain::Error(engine::Format(
          "CutInManager: cut-in row {0} (\"{1}\") needs a script name, picture, bundle and group without \"=\"; "
          "left out",
          id, row.ScriptName));
      continue;
    }
    m_CutInDic.insert_or_assign(row.ScriptName.str(), row);
  }
}

const S_CutInResource_DB* CutInManager::GetRow(std::string_view scriptname) const {
  auto it = m_CutInDic.find(scriptname);
  return it == m_CutInDic.end() ? nullptr : &it->second;
}

// Queues two commands in order: one places the picture at alpha 0, then tween 11 fades it to 1
// over `speed`, which is passed as the tween's time. The tween addresses the group, so the placing
// command has to come first.
void CutInManager::ShowCutIn(std::string_view cutinname, engine::Vec3 pos, int layer, float speed,
                             std::string_view camargs) {
  const S_CutInResource_DB* row = GetRow(cutinname);
  if (!row) {
    Log::Plain::Debug(engine::Format("CutInManager: no cut-in row named \"{0}\"; nothing shown", cutinname));
    return;
  }
  if (camargs.find('=') != std::string_view::npos) {
    Log::Plain::Error(engine::Format(
        "CutInManager: the placement text \"{0}\" of cut-in \"{1}\" holds \"=\", which its record cannot keep; "
        "not shown",
        camargs, cutinname));
    return;
  }
  CutInArgs args;
  args.CutInName = row->CutInName;
  args.CutInPath = row->Path;
  args.Alpha = 0;
  args.PosX = pos.x;
  args.PosY = pos.y;
  args.Layer = layer;
  args.GroupName = row->CutInGroupName;
  args.IndexInLayer = -1;
  args.CamArgs = std::string(camargs);
  args.ArgsType = ENUM_CUTINARGS_TYPE::ShowCutIn;
  QueueStageAction<CutInShowAction>(args.ToString());
  QueueStageAction<TweenAction>(engine::Format("{0} {1} {2} {3}",
                                               TweenArgs::ConvertTweenArgToStr(P::RoleName, args.GroupName),
                                               TweenArgs::ConvertTweenArgToStr(P::Alpha, 1),
                                               TweenArgs::ConvertTweenArgToStr(P::Time, speed),
                                               TweenArgs::ConvertTweenArgToStr(P::FuncName, "11")));
}

// Queues a single command with alpha 1 and no fade. Position and sibling index keep the defaults
// of CutInArgs, since the caller supplies only a layer and placement tokens.
void CutInManager::ChangeCutIn(std::string_view cutinname, int layer, std::string_view camargs) {
  const S_CutInResource_DB* row = GetRow(cutinname);
  if (!row) {
    Log::Plain::Debug(engine::Format("CutInManager: no cut-in row named \"{0}\"; nothing changed", cutinname));
    return;
  }
  if (camargs.find('=') != std::string_view::npos) {
    Log::Plain::Error(engine::Format(
        "CutInManager: the placement text \"{0}\" of cut-in \"{1}\" holds \"=\", which its record cannot keep; "
        "not changed",
        camargs, cutinname));
    return;
  }
  CutInArgs args;
  args.GroupName = row->CutInGroupName;
  args.CutInName = row->CutInName;
  args.CutInPath = row->Path;
  args.Alpha = 1;
  args.Layer = layer;
  args.CamArgs = std::string(camargs);
  args.ArgsType = ENUM_CUTINARGS_TYPE::ChangeCutIn;
  QueueStageAction<CutInShowAction>(args.ToString());
}

// The name goes straight into RoleName without a row lookup, and CutInDelTween searches the
// records by it, so it must be a group name and not a script name.
void CutInManager::RemoveCutIn(std::string_view cutinname, float speed) {
  if (cutinname.empty()) return;
  QueueStageAction<TweenAction>(engine::Format("{0} {1} {2} {3}", TweenArgs::ConvertTweenArgToStr(P::RoleName, cutinname),
                                               TweenArgs::ConvertTweenArgToStr(P::Alpha, 0),
                                               TweenArgs::ConvertTweenArgToStr(P::Time, speed),
                                               TweenArgs::ConvertTweenArgToStr(P::FuncName, "13")));
}

// The key is the group name. The pointer leads into the manager's own map, so it must not be kept
// once the group may be removed.
CutInArgs* CutInManager::GetCutInArgs(std::string_view cutinname) {
  auto it = m_CutInArgsDic.find(cutinname);
  return it == m_CutInArgsDic.end() ? nullptr : &it->second;
}

// Replaces an earlier record of the group and writes the new text to the stage state as well,
// which UpdateCutInArgs does not do.
void CutInManager::AddCutInArgs(std::string_view cutinname, const CutInArgs& args) {
  m_CutInArgsDic.insert_or_assign(std::string(cutinname), args);
  if (GameSaveDataCommandManager* r = Records()) r->AddRoleCommandInfo(cutinname, args.ToString());
}

// Changes only the copy held here and ignores a group without a record; a caller that wants the
// change saved must write the stage state itself.
void CutInManager::UpdateCutInArgs(std::string_view cutinname, const CutInArgs& args) {
  if (CutInArgs* stored = GetCutInArgs(cutinname)) *stored = args;
}

// The name is read again after the erase, so it must not be a view into the record being removed.
void CutInManager::RemoveCutInComplete(std::string_view cutinname) {
  if (auto it = m_CutInArgsDic.find(cutinname); it != m_CutInArgsDic.end()) m_CutInArgsDic.erase(it);
  ReleaseGroup(cutinname);
}

void CutInManager::ClearAllCutIn() {
  m_CutInArgsDic.clear();
  // Names are copied first because ReleaseGroup erases from both maps walked here. A group found
  // in both is listed twice, and its second release finds nothing left to do.
  std::vector<std::string> groups;
  for (const auto& [group, loader] : m_LoaderDic) groups.push_back(group);
  for (const auto& [group, bundle] : m_GroupBundleDic) groups.push_back(group);
  for (const std::string& group : groups) ReleaseGroup(group);
  if (CutInPoolSystem* pool = Pool()) pool->DeleteAllCutInObj();
}

// Builds one tween 13 text per recorded group and removes nothing itself; the records go when
// those tweens are disposed.
std::vector<std::string> CutInManager::GetAllCutInArgs(float speed) const {
  std::vector<std::string> texts;
  texts.reserve(m_CutInArgsDic.size());
  for (const auto& [group, args] : m_CutInArgsDic)
    texts.push_back(engine::Format("{0} {1} {2} {3}", TweenArgs::ConvertTweenArgToStr(P::RoleName, group),
                                   TweenArgs::ConvertTweenArgToStr(P::Time, speed),
                                   TweenArgs::ConvertTweenArgToStr(P::FuncName, "13"),
                                   TweenArgs::ConvertTweenArgToStr(P::Name, "ROLE")));
  return texts;
}

// ---- the asset system

void CutInManager::AddCutInLoader(std::string_view group, AssetFileLoader* loader) {
  // Each call hands over one loader reference, and the map keeps exactly one per group. A
  // different loader replaces the old one, whose reference is released; a null loader may be
  // stored, hence the checks before Release.
  auto it = m_LoaderDic.find(group);
  if (it != m_LoaderDic.end()) {
    if (it->second == loader) {
      if (loader) loader->Release();  // held already: the extra reference goes back
      return;
    }
    if (it->second) it->second->Release();
    it->second = loader;
    return;
  }
  m_LoaderDic.emplace(std::string(group), loader);
}

void CutInManager::AddCutInABRef(std::string_view group, std::string_view abname) {
  auto it = m_GroupBundleDic.find(group);
  if (it != m_GroupBundleDic.end()) {
    if (it->second == abname) return;
    // Copied because the next line overwrites the stored name. If groups A and B both use bundle x
    // and A moves to y, x drops from 2 to 1 and stays loaded; when B moves too, x reaches 0 and is
    // released.
    const std::string old = it->second;
    it->second = std::string(abname);
    ++m_BundleRefDic[std::string(abname)];
    LowerBundleCount(old);
    return;
  }
  m_GroupBundleDic.emplace(std::string(group), std::string(abname));
  ++m_BundleRefDic[std::string(abname)];
}

int CutInManager::BundleUsers(std::string_view abname) const {
  auto it = m_BundleRefDic.find(abname);
  return it == m_BundleRefDic.end() ? 0 : it->second;
}

// Each entry leaves its map before its reference is given back, so a repeated call cannot release
// the same one twice. The bundle name is copied out because erasing the entry destroys it.
void CutInManager::ReleaseGroup(std::string_view group) {
  if (auto it = m_LoaderDic.find(group); it != m_LoaderDic.end()) {
    AssetFileLoader* loader = it->second;
    m_LoaderDic.erase(it);
    if (loader) loader->Release();
  }
  if (auto it = m_GroupBundleDic.find(group); it != m_GroupBundleDic.end()) {
    const std::string bundle = it->second;
    m_GroupBundleDic.erase(it);
    LowerBundleCount(bundle);
  }
}

void CutInManager::LowerBundleCount(const std::string& abname) {
  auto it = m_BundleRefDic.find(abname);
  if (it == m_BundleRefDic.end()) return;
  // Other groups still use the bundle while the count is above zero. The name is needed after the
  // erase below, so callers must pass a string that is not the map's own key.
  if (--it->second > 0) return;
  m_BundleRefDic.erase(it);
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::role, abname);
}

}  // namespace avg
