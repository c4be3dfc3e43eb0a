#pragma once
// The cut-ins (frame module, nothing per frame): the cut-in table by script
// name, the state record of every cut-in on stage by group name (mirrored
// into the stage-state record under the group), and the commands the
// script's cut-in calls queue. It also keeps what each group on stage holds
// of the asset system (its picture's loader and a count of the groups that
// use each bundle), and gives a bundle back when its last group goes.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "src/assets/tables/S_CutInResource_DB.h"
#include "src/core/GameModule.h"
#include "src/stage/cutins/CutInArgs.h"

namespace avg {

class AssetFileLoader;

class CutInManager : public GameModule {
 public:
  ~CutInManager() override;

  void OnDispose() override {}
  void Update(float, float) override {}

  // Fills the script-name map from the cut-in table, in table order (a
  // later row of the same script name replaces an earlier one). Rows whose
  // names hold "=" (the record's separator) or lack a group, picture or
  // bundle are logged and left out.
  void InitData();
  // The row of a script name, or null.
  const S_CutInResource_DB* GetRow(std::string_view scriptname) const;

  // The script's cut-in calls (Helper.CharaAppAll, ChangeEmotionAction and
  // DelectRoleAction with a "c-" name, after "-" became "_").
  // Queues the show command (picture placed transparent) and its fade-in
  // (tween 11) over `speed`. An unknown name does nothing. The z of pos is
  // not used.
  void ShowCutIn(std::string_view cutinname, engine::Vec3 pos, int layer, float speed, std::string_view camargs);
  // Queues a show command that swaps the group's picture for this row's, at
  // full opacity; its position comes from the placement tokens alone.
  void ChangeCutIn(std::string_view cutinname, int layer, std::string_view camargs);
  // Queues the removal tween (13) of the group named `cutinname`.
  void RemoveCutIn(std::string_view cutinname, float speed);

  // The record of a group, or null.
  CutInArgs* GetCutInArgs(std::string_view cutinname);
  // Stores the record (replacing any) and writes its text into the
  // stage-state record under the group.
  void AddCutInArgs(std::string_view cutinname, const CutInArgs& args);
  // Replaces the stored record when the group has one; writes nothing to the
  // stage-state record.
  void UpdateCutInArgs(std::string_view cutinname, const CutInArgs& args);
  // Forgets the group's record, picture loader and bundle count.
  void RemoveCutInComplete(std::string_view cutinname);
  // Forgets every record, loader and bundle count and returns every cut-in
  // object to the pool. The stage-state record is left alone: the
  // teardowns that call this reset it themselves.
  void ClearAllCutIn();
  // One removal tween text per group with a record, in the map's order (for
  // the remove-everything command).
  std::vector<std::string> GetAllCutInArgs(float speed) const;
  const std::map<std::string, CutInArgs, std::less<>>& AllCutInArgs() const { return m_CutInArgsDic; }

  // ---- what a group holds of the asset system
  // The group's picture loader: one reference the manager owns; a different
  // loader held before is released.
  void AddCutInLoader(std::string_view group, AssetFileLoader* loader);
  // Counts the group as a user of the bundle (once per group); a group that
  // counted another bundle gives that count back first.
  void AddCutInABRef(std::string_view group, std::string_view abname);
  // Groups counted for a bundle (0 when none).
  int BundleUsers(std::string_view abname) const;
  int LoaderCount() const { return static_cast<int>(m_LoaderDic.size()); }

 private:
  void ReleaseGroup(std::string_view group);
  void LowerBundleCount(const std::string& abname);

  std::map<std::string, S_CutInResource_DB, std::less<>> m_CutInDic;
  std::map<std::string, CutInArgs, std::less<>> m_CutInArgsDic;
  std::map<std::string, AssetFileLoader*, std::less<>> m_LoaderDic;
  std::map<std::string, std::string, std::less<>> m_GroupBundleDic;
  std::map<std::string, int, std::less<>> m_BundleRefDic;
};

}  // namespace avg
