#pragma once
// The characters on stage (frame module, nothing per frame). It turns the
// story's character calls into queued stage commands (the show command
// ShowRoleExtAction and tween commands: 0 move, 1 fade, 2 remove) and keeps
// the books those commands need afterwards: every character's state record,
// the eye and mouth animators that blinking and lip-sync drive, the picture
// loads and bundle counts of each character, and the emotion table.
//
// It changes nothing on screen itself. A record is stored (and written into
// the stage-state record under the character's name) only by the show
// command once it has placed the character.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/assets/tables/ENUM_ROLE_ID.h"
#include "src/assets/tables/S_RoleState_DB.h"
#include "src/core/GameModule.h"
#include "src/stage/characters/EmotionData.h"
#include "src/stage/characters/RoleEmoArgs.h"

namespace avg {

class AbstractResourceLoader;
class RawImageAnim;

class RoleManager : public GameModule {
 public:
  // Lifts the vertical limit of the camera's "posy" shift (show command,
  // move tween, character camera).
  static constexpr std::int32_t RoleExtraHeight = 658;

  // The frame ends with the main scene, whose loader pools are reset with it:
  // the books are dropped without releasing anything.
  void OnDispose() override;
  void Update(float, float) override {}

  // The emotion table by name, in table order; a later row of the same name wins.
  void InitEmotionData();
  // The role-state rows by role id and state name (the first row wins) and
  // the role names' ids (the last wins). Nothing reads them; kept for tools.
  void InitData();

  // ---- the script's character calls (names already have "_" for "-")
  // Queues the show command (the character from*50 to the side of x, at
  // alpha 0) and its move-and-fade-in tween over `speed` seconds. An unknown
  // emotion name, or a missing role-state or role row, queues nothing.
  void ShowRole(std::string_view rolestatename, engine::Vec3 pos, int layer, float from, float speed,
                std::string_view camArgs);
  // Queues the show command with the new face at full opacity; the command
  // keeps the character's position, size and camera shifts.
  void ChangeRoleEmotion(std::string_view rolestatename, int layer, std::string_view camArgs);
  void MoveRole(std::string_view statename, engine::Vec3 pos, float speed, float delay);
  // `alpha` 0..255; `time` in whole seconds (the tween command's Time).
  void AlphaRole(std::string_view statename, int alpha, int time);
  void RemoveRole(std::string_view rolestatename, float to, float speed);
  // Appends a remove-all command straight to the task list (not a batch member).
  void RemoveAllRole(float speed, float delay);
  // Forgets every character: animators, loads, records, objects and bundle
  // counts. Does not touch the stage-state record (the caller resets it).
  void ClearAllRole();

  // ---- records
  // Stores the record under its RoleName (replacing any) and writes its
  // text into the stage-state record.
  void AddRoleArgs(RoleEmoArgsPtr args);
  RoleEmoArgsPtr GetRoleArgs(std::string_view name) const;
  // Replaces the record only when one exists under the name.
  void UpdateRoleArgs(std::string_view name, RoleEmoArgsPtr args);
  void RemoveRoleComplete(std::string_view name);
  // (PosX, PosY, 0) of the record, or zero.
  engine::Vec3 GetRolePos(std::string_view name) const;
  const std::map<std::string, RoleEmoArgsPtr, std::less<>>& RoleArgs() const { return m_RoleArgsDic; }

  // ---- eye and mouth animators, keyed by voice name + "_eye" / "_mouth"
  void AddAnim(std::string_view key, RawImageAnim* anim);
  // Null when none is registered or its object is gone.
  RawImageAnim* GetAnim(std::string_view key) const;
  bool HasAnim(std::string_view key) const { return GetAnim(key) != nullptr; }
  void ClearAnim() { m_RoleImgAminDic.clear(); }
  std::size_t AnimCount() const { return m_RoleImgAminDic.size(); }

  // ---- picture loads and bundle counts
  // The manager holds one reference on each loader given, until released.
  void AddCharaLoader(std::string_view name, AbstractResourceLoader* loader);
  void AddCharaABName(std::string_view name, std::string_view bundle);
  void AddCharaABRefCount(std::string_view bundle);
  // At 0 the bundle is released and its count forgotten.
  void RemoveCharaABRefCount(std::string_view bundle);
  // Releases the character's loads and counts its bundles down.
  void RemoveCharaABLoader(std::string_view name);
  // 0 when the bundle has no count.
  int CharaABRefCount(std::string_view bundle) const;
  std::size_t CharaLoaderCount(std::string_view name) const;
  std::size_t CountedBundles() const { return _charaABRefCountDic.size(); }

  // One removal tween text per character on stage.
  std::vector<std::string> GetDelAllRoleArgs(float speed) const;
  // The StateID of the emotion of that name; 0 for an empty or unknown name.
  std::uint32_t GetRoleIdByName(std::string_view name) const;
  // A character name cut out of a state name: with "b_" in it, up to the
  // first "_" is dropped; the rest is cut at the next "_" (a name without
  // one is returned whole).
  static std::string GetRoleName(std::string_view statename);

  const std::map<std::string, EmotionData, std::less<>>& Emotions() const { return m_RoleEmotionDIc; }

 private:
  // The record a show or emotion change starts from; false (nothing queued)
  // when the emotion or its rows are missing.
  bool BuildRecord(std::string_view rolestatename, RoleEmoArgs& out, std::string* voiceName) const;

  std::map<ENUM_ROLE_ID, std::map<std::string, S_RoleState_DB, std::less<>>> m_RoleStateDic;
  std::map<std::string, std::uint32_t, std::less<>> m_RoleDataDic;
  std::map<std::string, EmotionData, std::less<>> m_RoleEmotionDIc;
  std::map<std::string, engine::Ref<RawImageAnim>, std::less<>> m_RoleImgAminDic;
  std::map<std::string, RoleEmoArgsPtr, std::less<>> m_RoleArgsDic;
  std::map<std::string, std::vector<AbstractResourceLoader*>, std::less<>> _charaLoaderDic;
  std::map<std::string, std::vector<std::string>, std::less<>> _charaABNameDic;
  std::map<std::string, int, std::less<>> _charaABRefCountDic;
  std::int32_t _charaIndex = 0;
};

}  // namespace avg
