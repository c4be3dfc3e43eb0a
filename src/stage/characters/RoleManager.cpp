/*
 * Keeps the books on the characters on stage: their records, their eye and mouth animators, and
 * the loads and bundle uses each one holds. Most script calls only build a text and queue a
 * command; the queued work comes back later to add or drop records and uses. BuildRecord depends
 * on the emotion map, so InitEmotionData has to run before characters can be shown. Loaders and
 * bundle names are listed per character, while one count per bundle, shared by all characters,
 * decides when the bundle itself is released.
 */
#include "src/stage/characters/RoleManager.h"

#include <memory>
#include <utility>

#include "engine/core/Format.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/characters/RawImageAnim.h"
#include "src/stage/characters/RoleDelAllAction.h"
#include "src/stage/characters/RolePoolSystem.h"
#include "src/stage/characters/ShowRoleExtAction.h"
#include "src/stage/StageActions.h"
#include "src/stage/tweens/TweenAction.h"
#include "src/stage/tweens/TweenArgs.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/runner/AVGModule.h"

namespace avg {

namespace {

using P = ENUM_TWEEN_PARAMNAME;

std::string Pair(P name, std::string_view value) { return TweenArgs::ConvertTweenArgToStr(name, value); }
std::string Pair(P name, float value) { return TweenArgs::ConvertTweenArgToStr(name, value); }
std::string Pair(P name, int value) { return TweenArgs::ConvertTweenArgToStr(name, value); }

std::string Join(std::initializer_list<std::string> pairs) {
  std::string out;
  for (const std::string& p : pairs) {
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

DB_Manager* Tables() { return GameRegistry::Get<DB_Manager>(); }

}  // namespace

// Only forgets the bookkeeping: no loader is released and no bundle given back here. ClearAllRole
// is the call that does both.
void RoleManager::OnDispose() {
  m_RoleImgAminDic.clear();
  m_RoleArgsDic.clear();
  _charaLoaderDic.clear();
  _charaABNameDic.clear();
  _charaABRefCountDic.clear();
}

// ---- tables

void RoleManager::InitEmotionData() {
  // Cleared before the database is checked, so a call without a database leaves an empty map
  // rather than old rows.
  m_RoleEmotionDIc.clear();
  DB_Manager* db = Tables();
  if (!db) return;
  for (const auto& [id, row] : db->RoleEmotionDB.DataDictionary()) {
    // Must be caught before the cast below, which would turn -1 into 4294967295, an id like any
    // other.
    if (row.StateID < 0) {
      Log::Plain::Error(engine::Format("RoleManager: emotion \"{0}\" (row {1}) names the state {2}; skipped",
                                       row.EmotionName, id, row.StateID));
      continue;
    }
    // When two rows share an emotion name, the later one in iteration order wins.
    m_RoleEmotionDIc.insert_or_assign(row.EmotionName.str(),
                                      EmotionData{static_cast<std::uint32_t>(row.StateID), row.EmotionFileName.str()});
  }
}

void RoleManager::InitData() {
  m_RoleStateDic.clear();
  m_RoleDataDic.clear();
  DB_Manager* db = Tables();
  if (!db) return;
  // try_emplace keeps the first row for a repeated state name within a role, whereas the role
  // names below keep the last.
  for (const auto& [id, row] : db->RoleStateDB.DataDictionary()) m_RoleStateDic[row.RoleID].try_emplace(row.RoleStateName.str(), row);
  for (const auto& [id, row] : db->RoleDataDB.DataDictionary()) m_RoleDataDic.insert_or_assign(row.RoleName.str(), row.ID);
}

// Goes from the emotion name to its state row and from there to the role row. r is written only
// after both are found, so a false return leaves it untouched. The face path is the row's prefix
// plus the emotion's file name: "face_" and "smile" give "face_smile". Layer, position, size,
// alpha and type are left to the caller.
bool RoleManager::BuildRecord(std::string_view rolestatename, RoleEmoArgs& r, std::string* voiceName) const {
  auto emo = m_RoleEmotionDIc.find(rolestatename);
  if (emo == m_RoleEmotionDIc.end()) {
    Log::Plain::Debug(engine::Format("RoleManager: no emotion \"{0}\"; nothing queued", rolestatename));
    return false;
  }
  DB_Manager* db = Tables();
  const S_RoleState_DB* row = db ? db->RoleStateDB.GetData(emo->second.StateID) : nullptr;
  const S_RoleData_DB* role =
      row ? db->RoleDataDB.GetData(static_cast<std::uint32_t>(static_cast<std::int32_t>(row->RoleID))) : nullptr;
  if (!row || !role) {
    Log::Plain::Debug(engine::Format("RoleManager: emotion \"{0}\" has no {1} row; nothing queued", rolestatename,
                                     row ? "role" : "role-state"));
    return false;
  }
  r.RoleName = row->RoleGroupName;
  r.EyeArgs = row->EyeArgs;
  r.MouthArgs = row->MouthArgs;
  r.FacePath = engine::Format("{0}{1}", row->FaceNamePre, emo->second.EmotionFileName);
  r.BodyPath = row->BodyName;
  r.BodyABName = row->BodyPackageName;
  r.FaceABName = row->FacePackageName;
  r.OffsetX = row->StatePosX;
  r.OffsetY = row->StatePosY;
  // A new record's tint is all zeros, which would be stored as black, so white has to be set.
  r.CharaColor = engine::Color::White();
  if (voiceName) *voiceName = role->RoleName;
  return true;
}

// ---- the script's calls

void RoleManager::ShowRole(std::string_view rolestatename, engine::Vec3 pos, int layer, float from, float speed,
                           std::string_view camArgs) {
  // Alpha stays at its default 0 in the queued record, while the tween queued after it carries
  // alpha 1, so the character fades in.
  RoleEmoArgs r;
  std::string voiceName;
  if (!BuildRecord(rolestatename, r, &voiceName)) return;
  r.Layer = layer;
  r.IndexInLayer = -1;
  r.CamArgs = std::string(camArgs);
  r.Size = 1;
  // from counts steps of 50 units: with pos.x 200 and from -2 the record starts at 100, and the
  // tween's X of 200 brings it into place. With 0 it starts where it ends.
  r.PosX = from != 0 ? pos.x + from * 50 : pos.x;
  r.PosY = pos.y;
  r.RoleVoiceName = voiceName;
  r.ArgsType = ENUM_ROLEARGS_TYPE::ShowRole;

  // The camera arguments the tween carries: the last "size", "posx" and
  // "posy" win; a key that is not given is an empty value.
  std::string size, posx, posy;
  if (!camArgs.empty()) {
    std::size_t start = 0;
    // "size:2 posx:10" is cut into two tokens; after the last one start lies one past the end,
    // which stops the loop.
    while (start <= camArgs.size()) {
      std::size_t cut = camArgs.find(' ', start);
      if (cut == std::string_view::npos) cut = camArgs.size();
      const std::string_view token = camArgs.substr(start, cut - start);
      start = cut + 1;
      const std::size_t colon = token.find(':');
      // A token counts only with exactly one colon: "size:1.5" is taken, while "size", "size:1:2"
      // and the empty piece between two spaces are skipped.
      if (colon == std::string_view::npos || token.find(':', colon + 1) != std::string_view::npos) continue;
      const std::string_view key = token.substr(0, colon);
      const std::string value(token.substr(colon + 1));
      if (key == "size") size = value;
      else if (key == "posx") posx = value;
      else if (key == "posy") posy = value;
    }
  }

  // Queued ahead of the tween, which moves and fades the object this command lays out.
  QueueStageAction<ShowRoleExtAction>(r.ToString());
  std::string tween = Join({Pair(P::RoleName, r.RoleName), Pair(P::Alpha, 1.0f), Pair(P::Time, speed),
                            Pair(P::FuncName, std::string_view("0|1")), Pair(P::X, pos.x), Pair(P::Y, pos.y)});
  // Given any camera text, all three pairs are written, even those whose value stayed empty;
  // without it none are.
  if (!camArgs.empty())
    tween += " " + Join({Pair(P::CamArgsPosX, posx), Pair(P::CamArgsPosY, posy), Pair(P::CamArgsSize, size)});
  // Imme is converted directly because Pair has no bool overload, and true would silently take the
  // int one.
  tween += " " + Join({TweenArgs::ConvertTweenArgToStr(P::Imme, true), Pair(P::Name, std::string_view("ROLE"))});
  QueueStageAction<TweenAction>(tween);
}

// Queues no tween, so the record itself carries alpha 1. Position and size stay 0 and the voice
// name empty in this text; the ChangeEmotion type is what tells it from a show, which does fill
// them.
void RoleManager::ChangeRoleEmotion(std::string_view rolestatename, int layer, std::string_view camArgs) {
  RoleEmoArgs r;
  if (!BuildRecord(rolestatename, r, nullptr)) return;
  r.Layer = layer;
  r.Alpha = 1;
  r.CamArgs = std::string(camArgs);
  r.ArgsType = ENUM_ROLEARGS_TYPE::ChangeEmotion;
  QueueStageAction<ShowRoleExtAction>(r.ToString());
}

// No emotion lookup happens here: statename goes into the text as the RoleName, so it has to be
// the name the record is kept under. The unnamed last argument has no effect.
void RoleManager::MoveRole(std::string_view statename, engine::Vec3 pos, float speed, float) {
  if (statename.empty()) return;
  QueueStageAction<TweenAction>(Join({Pair(P::RoleName, statename), Pair(P::Time, speed),
                                      Pair(P::FuncName, std::string_view("0")), Pair(P::Name, std::string_view("ROLE")),
                                      Pair(P::X, pos.x), Pair(P::Y, pos.y)}));
}

// alpha runs from 0 to 255 and is scaled to 0 to 1 for the tween: 128 becomes about 0.502.
void RoleManager::AlphaRole(std::string_view statename, int alpha, int time) {
  if (statename.empty()) return;
  const float a = static_cast<float>(alpha) / 255.0f;
  QueueStageAction<TweenAction>(Join({Pair(P::RoleName, statename), Pair(P::Alpha, a), Pair(P::Time, time),
                                      Pair(P::FuncName, std::string_view("1")),
                                      Pair(P::Name, std::string_view("ROLE"))}));
  // The live record takes the target opacity at once, while the fade is only queued, so a reader
  // may see the final value before the picture shows it. The stage-state text is not rewritten
  // here.
  if (RoleEmoArgsPtr r = GetRoleArgs(statename)) r->Alpha = a;
}

// to counts steps of 50 units, so -2 gives an OffX of -100, which RoleDelTween adds to the
// object's x at that moment.
void RoleManager::RemoveRole(std::string_view rolestatename, float to, float speed) {
  if (rolestatename.empty()) return;
  QueueStageAction<TweenAction>(Join({Pair(P::RoleName, rolestatename), Pair(P::OffX, to * 50), Pair(P::Time, speed),
                                      Pair(P::FuncName, std::string_view("2"))}));
}

void RoleManager::RemoveAllRole(float speed, float) {
  AVGModule* module = AVGModule::Current();
  if (!module) return;
  // The true marks the action as standing straight in the task list, so it reports its end to no
  // batch. Without a current module nothing is removed.
  auto action = std::make_unique<RoleDelAllAction>(RoleDelAllAction::TextOf(speed), true);
  Log::Plain::Debug(engine::Format("Stage: RoleDelAllAction appended to the task list ({0})", action->args));
  module->AddActionByTrim(std::move(action));
}

// Works at once instead of queueing. The loaders are released while the map still lists them;
// clearing the map first would lose the only pointers kept here.
void RoleManager::ClearAllRole() {
  ClearAnim();
  for (auto& [name, loaders] : _charaLoaderDic)
    for (AbstractResourceLoader* loader : loaders)
      if (loader) loader->Release();
  m_RoleArgsDic.clear();
  _charaLoaderDic.clear();
  if (RolePoolSystem* pool = GameRegistry::Get<RolePoolSystem>()) pool->DeleteAllRoleObj();
  _charaIndex = 0;
  // Counts a show added before its load finished are forgotten below without
  // a release: only the bundles of recorded loads are given back.
  std::vector<std::string> bundles;
  // A bundle recorded for two characters is listed twice, matching its count of 2, so the second
  // call below is the one that releases it.
  for (auto& [name, list] : _charaABNameDic) bundles.insert(bundles.end(), list.begin(), list.end());
  for (const std::string& bundle : bundles) RemoveCharaABRefCount(bundle);
  _charaABNameDic.clear();
  _charaABRefCountDic.clear();
}

// ---- records

void RoleManager::AddRoleArgs(RoleEmoArgsPtr args) {
  if (!args) return;
  const std::string name = args->RoleName;
  // The map shares the pointer, so later edits in place show up in GetRoleArgs, but the text saved
  // below is a snapshot and does not follow them.
  m_RoleArgsDic.insert_or_assign(name, args);
  if (GameSaveDataCommandManager* record = GameRegistry::Get<GameSaveDataCommandManager>())
    record->AddRoleCommandInfo(name, args->ToString());
}

RoleEmoArgsPtr RoleManager::GetRoleArgs(std::string_view name) const {
  auto it = m_RoleArgsDic.find(name);
  return it == m_RoleArgsDic.end() ? nullptr : it->second;
}

// Replaces an existing record only. Unlike AddRoleArgs it neither creates one nor writes the
// stage-state text.
void RoleManager::UpdateRoleArgs(std::string_view name, RoleEmoArgsPtr args) {
  auto it = m_RoleArgsDic.find(name);
  if (it != m_RoleArgsDic.end() && args) it->second = std::move(args);
}

// Only the record goes here; loaders and bundle uses stay until RemoveCharaABLoader, which
// RoleDelTween calls afterwards.
void RoleManager::RemoveRoleComplete(std::string_view name) {
  if (auto it = m_RoleArgsDic.find(name); it != m_RoleArgsDic.end()) m_RoleArgsDic.erase(it);
}

// An unknown name gives the zero vector, the same answer as a character standing at the origin.
// Offsets and camera shifts are not added in.
engine::Vec3 RoleManager::GetRolePos(std::string_view name) const {
  RoleEmoArgsPtr r = GetRoleArgs(name);
  return r ? engine::Vec3(r->PosX, r->PosY, 0) : engine::Vec3();
}

// ---- animators

void RoleManager::AddAnim(std::string_view key, RawImageAnim* anim) {
  m_RoleImgAminDic.insert_or_assign(std::string(key), engine::Ref<RawImageAnim>(anim));
}

// Null for an unknown key and also for an entry whose Ref is empty, so callers must test the
// result either way.
RawImageAnim* RoleManager::GetAnim(std::string_view key) const {
  auto it = m_RoleImgAminDic.find(key);
  return it == m_RoleImgAminDic.end() ? nullptr : it->second.Get();
}

// ---- loads and bundles

void RoleManager::AddCharaLoader(std::string_view name, AbstractResourceLoader* loader) {
  // Loaders are not checked for repeats: one added twice under a name is released twice.
  auto it = _charaLoaderDic.find(name);
  if (it == _charaLoaderDic.end()) it = _charaLoaderDic.emplace(std::string(name), std::vector<AbstractResourceLoader*>{}).first;
  it->second.push_back(loader);
}

// Repeats are kept, since each entry gives back one count later. Every name added here therefore
// needs its own AddCharaABRefCount call for the same bundle.
void RoleManager::AddCharaABName(std::string_view name, std::string_view bundle) {
  auto it = _charaABNameDic.find(name);
  if (it == _charaABNameDic.end()) it = _charaABNameDic.emplace(std::string(name), std::vector<std::string>{}).first;
  it->second.emplace_back(bundle);
}

void RoleManager::AddCharaABRefCount(std::string_view bundle) {
  auto it = _charaABRefCountDic.find(bundle);
  if (it == _charaABRefCountDic.end()) _charaABRefCountDic.emplace(std::string(bundle), 1);
  else ++it->second;
}

// With a count of 2 the first call leaves 1 and returns; the next reaches 0 and releases the
// bundle. A bundle without a count is ignored.
void RoleManager::RemoveCharaABRefCount(std::string_view bundle) {
  auto it = _charaABRefCountDic.find(bundle);
  if (it == _charaABRefCountDic.end()) return;
  if (--it->second > 0) return;
  // Copied because erasing the entry destroys the key, and the release still needs the name.
  const std::string name = it->first;
  _charaABRefCountDic.erase(it);
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::role, name);
}

// Each list is moved out and its entry erased before anything is released, so a call that came
// back here for the same name meanwhile would find nothing to release again.
void RoleManager::RemoveCharaABLoader(std::string_view name) {
  if (auto it = _charaLoaderDic.find(name); it != _charaLoaderDic.end()) {
    std::vector<AbstractResourceLoader*> loaders = std::move(it->second);
    _charaLoaderDic.erase(it);
    for (AbstractResourceLoader* loader : loaders)
      if (loader) loader->Release();
  }
  if (auto it = _charaABNameDic.find(name); it != _charaABNameDic.end()) {
    std::vector<std::string> bundles = std::move(it->second);
    _charaABNameDic.erase(it);
    for (const std::string& bundle : bundles) RemoveCharaABRefCount(bundle);
  }
}

int RoleManager::CharaABRefCount(std::string_view bundle) const {
  auto it = _charaABRefCountDic.find(bundle);
  return it == _charaABRefCountDic.end() ? 0 : it->second;
}

std::size_t RoleManager::CharaLoaderCount(std::string_view name) const {
  auto it = _charaLoaderDic.find(name);
  return it == _charaLoaderDic.end() ? 0 : it->second.size();
}

// ---- lookups

std::vector<std::string> RoleManager::GetDelAllRoleArgs(float speed) const {
  std::vector<std::string> out;
  out.reserve(m_RoleArgsDic.size());
  // One removal text per record, for RoleDelAllAction and RoleDelAllTween to run. Unlike
  // RemoveRole it writes no OffX pair.
  for (const auto& [name, args] : m_RoleArgsDic)
    out.push_back(Join({Pair(P::RoleName, name), Pair(P::Time, speed), Pair(P::FuncName, std::string_view("2")),
                        Pair(P::Name, std::string_view("ROLE"))}));
  return out;
}

// Looks the name up among the emotions and returns that emotion's StateID. 0 stands for an empty
// or unknown name.
std::uint32_t RoleManager::GetRoleIdByName(std::string_view name) const {
  if (name.empty()) return 0;
  auto it = m_RoleEmotionDIc.find(name);
  return it == m_RoleEmotionDIc.end() ? 0 : it->second.StateID;
}

// When "b_" occurs in the name, everything through the first underscore is dropped; then the text
// up to the next underscore is the result. "b_ann_smile" and "ann_smile" both give "ann", and
// "ann" comes back whole.
std::string RoleManager::GetRoleName(std::string_view statename) {
  std::string_view rest = statename;
  if (rest.find("b_") != std::string_view::npos) {
    const std::size_t first = rest.find('_');
    rest = rest.substr(first + 1);
  }
  const std::size_t cut = rest.find('_');
  return std::string(cut == std::string_view::npos ? rest : rest.substr(0, cut));
}

}  // namespace avg
