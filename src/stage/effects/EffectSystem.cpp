/*
 * Runs the effects that story commands name, from table lookup to clean-up. InitData builds the
 * lookups; PlayEffect resolves a name to an effect and hands the copy registered for that play
 * number to EffectComponent, whose reports return through PlayEffectComplete. The copy has to be
 * registered before the play starts, or nothing is shown. A single completion handle is shared by
 * all plays, with m_handleOwner naming the play it belongs to. Plays are also entered in the
 * command records, and each may hold a loader and counted bundle names that its removal gives
 * back.
 */
#include "src/stage/effects/EffectSystem.h"

#include "engine/core/GameObject.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/stage/effects/EffectComponent.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/mask/GameMaskSystem.h"
#include "src/story/runner/AVGSpeedModeSystem.h"

namespace avg {

namespace {

// Neighbouring or trailing separators give empty parts: "a_b" gives "a" and "b", "a_" gives "a"
// and "", and an empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(sep, start);
    out.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

bool Skipping() {
  AVGSpeedModeSystem* speed = GameRegistry::Get<AVGSpeedModeSystem>();
  return speed && speed->IsSkipping();
}

// Missing game data or menu settings count as switched off.
bool FeelingEffectsShown() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  return data && data->GetgameMenuSetting() && data->GetgameMenuSetting()->isFeelingEffectShow;
}

GameSaveDataCommandManager* Records() { return GameRegistry::Get<GameSaveDataCommandManager>(); }

bool IsMaskVariant(std::string_view flag) { return flag == "1_1" || flag == "1_2"; }

}  // namespace

// The loaders are the resource module's, which disposes them with the main
// scene; what plays at the end goes with the scene too.
EffectSystem::~EffectSystem() = default;

// The lookups are emptied first, so a second call rebuilds them; without a database they stay
// empty.
void EffectSystem::InitData() {
  m_EffectDic.clear();
  m_FlagEffectDic.clear();
  m_EffectScriptNameDic.clear();
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return;
  T_DB<S_EffectResource_DB>& table = db->EffectResourceDB;
  table.ResetByOrder();
  while (const S_EffectResource_DB* row = table.GetDataByOrder())
    AddRow({row->EffectID, row->EffectFlag.str(), row->EffectFileName.str(), row->EffectType, row->EffectABName.str(),
            row->EffectScriptName.str(), row->isLoop});
}

void EffectSystem::AddRow(const Row& row) {
  // A row without a bundle name is left out altogether, so its script name stays unknown to
  // PlayEffect.
  if (row.EffectABName.empty()) return;
  EffectObj obj;
  obj.EffectName = row.EffectFileName;
  const std::vector<std::string> parts = Split(row.EffectFileName, '_');
  // A file name "a_b" is stored as effect name "a" and preload name "b"; further parts are
  // ignored.
  if (parts.size() > 1) {
    obj.EffectName = parts[0];
    obj.EffectPreLoadName = parts[1];
  }
  obj.EffectABNames = Split(row.EffectABName, '_');
  if (row.EffectType < 0 || row.EffectType > 3)
    Log::Warning("Effect table: effect {0} has the unknown type {1}; it plays as an interface animation",
                 row.EffectID, row.EffectType);
  // The range is checked before the cast, so the enum never holds a value outside 0 to 3.
  obj.EffectType = row.EffectType >= 0 && row.EffectType <= 3 ? static_cast<EFFECT_TYPE>(row.EffectType)
                                                                : EFFECT_TYPE::UIAnimator;
  obj.isLoop = row.isLoop;
  if (row.EffectFlag.empty()) {
    m_EffectDic[row.EffectID] = std::move(obj);
  } else {
    // A variant's switch waits for the animation state named like the variant.
    obj.EffectPath = row.EffectFlag;
    m_FlagEffectDic[row.EffectID][row.EffectFlag] = std::move(obj);
  }
  // Plain rows and variant rows both register their script name; when a name repeats, the last row
  // decides its number.
  m_EffectScriptNameDic[row.EffectScriptName] = row.EffectID;
}

std::optional<std::int32_t> EffectSystem::EffectNumber(std::string_view effname) const {
  auto it = m_EffectScriptNameDic.find(effname);
  if (it == m_EffectScriptNameDic.end()) return std::nullopt;
  return it->second;
}

// A known name can still give null, when its effect has variant rows but no plain one.
const EffectObj* EffectSystem::GetEffect(std::string_view effname) const {
  const std::optional<std::int32_t> number = EffectNumber(effname);
  if (!number) return nullptr;
  auto it = m_EffectDic.find(*number);
  return it == m_EffectDic.end() ? nullptr : &it->second;
}

const EffectObj* EffectSystem::GetFlagEffect(std::int32_t effectId, std::string_view flag) const {
  auto outer = m_FlagEffectDic.find(effectId);
  if (outer == m_FlagEffectDic.end()) return nullptr;
  auto inner = outer->second.find(flag);
  return inner == outer->second.end() ? nullptr : &inner->second;
}

void EffectSystem::CallHandle() {
  // Cleared before the call: the handle may start another play.
  Handle handle = std::move(m_ComHandle);
  m_ComHandle = nullptr;
  if (handle) handle();
}

// Each path that shows nothing calls the handle itself, because no report will come from the stage
// to do it.
void EffectSystem::PlayEffect(std::int32_t fileno, std::string_view effname, engine::Vec3 pos, std::string_view args,
                              Handle handle) {
  const std::optional<std::int32_t> number = EffectNumber(effname);
  if (!number) {
    Log::Warning("EffectSystem: no effect is named \"{0}\"; play {1} shows nothing", std::string(effname), fileno);
    // Called directly and not stored, so the handle of an earlier play that is still waiting is
    // left alone.
    if (handle) handle();
    return;
  }
  m_ComHandle = std::move(handle);
  // Lets RemoveEffect tell whether the waiting handle belongs to the play being removed.
  m_handleOwner = fileno;
  auto found = m_EffectDic.find(*number);
  if (found == m_EffectDic.end()) {
    Log::Warning("EffectSystem: effect {0} (\"{1}\") has no plain row; play {2} shows nothing", *number,
                 std::string(effname), fileno);
    CallHandle();
    return;
  }
  const EffectObj& effect = found->second;
  // Effects 140, 141 and 142 show only while the feeling effects setting is on.
  const bool feeling = *number >= 140 && *number <= 142;
  if (feeling && !FeelingEffectsShown()) {
    // Not shown and not recorded; the command must not wait for it.
    CallHandle();
    return;
  }
  const bool skipping = Skipping();
  if (feeling && skipping) {
    // While skipping it is entered as playing without being placed, so a later RemoveEffect still
    // finds it and clears its record.
    m_EffectPlayDic[fileno] = *number;
    if (auto* r = Records()) r->AddEffectCommandInfo(static_cast<std::uint32_t>(fileno), args);
    CallHandle();
    return;
  }
  m_EffectPlayDic[fileno] = *number;
  engine::GameObject* copy = Copy(fileno);
  EffectComponent* roots = GameRegistry::Get<EffectComponent>();
  if (copy && roots) {
    // Only a non-looping animated effect is watched to its end.
    const bool watched = effect.EffectType == EFFECT_TYPE::Animator && !effect.isLoop;
    // When skipping, only the watched kind makes the command wait; for the others it goes on
    // before the object is even placed.
    if (skipping && !watched) CallHandle();
    roots->SetEffectParent(fileno, effect.EffectType, copy, pos,
                           [this](std::int32_t no, std::string_view name) { PlayEffectComplete(no, name); });
    // If the placement was not accepted, no report can follow, so the command is released here.
    if (!roots->IsPlaced(fileno)) CallHandle();
  } else {
    // Nothing shows it, so nothing will report its end.
    CallHandle();
  }
  if (auto* r = Records()) r->AddEffectCommandInfo(static_cast<std::uint32_t>(fileno), args);
}

// The id is a play number, not an effect number. If play 3 shows effect 200, the flag is looked up
// among the variants of 200.
void EffectSystem::PlayEffectByFlag(std::int32_t id, std::string_view flag, Handle handle, std::string_view args) {
  auto playing = m_EffectPlayDic.find(id);
  if (playing == m_EffectPlayDic.end()) {
    Log::Warning("EffectSystem: no effect plays under {0}; the switch to \"{1}\" does nothing", id, std::string(flag));
    if (handle) handle();
    return;
  }
  const EffectObj* variant = GetFlagEffect(playing->second, flag);
  if (!variant) {
    Log::Warning("EffectSystem: effect {0} has no variant \"{1}\"", playing->second, std::string(flag));
    if (handle) handle();
    return;
  }
  m_ComHandle = std::move(handle);
  m_handleOwner = id;
  EffectComponent* roots = GameRegistry::Get<EffectComponent>();
  const bool placed = roots && roots->IsPlaced(id);
  if (placed)
    roots->SetEffectFlag(id, variant->EffectPath, flag,
                         [this](std::int32_t no, std::string_view name) { PlayEffectComplete(no, name); });
  // Updated whether or not the play is on the stage, so the record carries the variant last asked
  // for.
  if (auto* r = Records()) r->UpdateEffectCommandInfo(static_cast<std::uint32_t>(id), args);
  if (!placed) {
    // Nothing on the stage switches, so no animation end will come.
    CallHandle();
    return;
  }
  if (id == MaskPlayNumber) {
    if (IsMaskVariant(flag)) {
      // The mask stays in this state until the named animation reports its end or the play is
      // removed.
      if (GameMaskSystem* mask = GameRegistry::Get<GameMaskSystem>()) mask->SetState(ENUM_MASK_STATE::EffectPlay);
      m_maskHeld = true;
    }
    // Returns with the handle kept: for this play the command waits for the end of the animation.
    return;
  }
  // A switch of an interface animation lets the command go on at once while the animation runs;
  // for other kinds the handle waits for the report.
  if (variant->EffectType == EFFECT_TYPE::UIAnimator) CallHandle();
}

// Takes the reports of both placements and switches. A placement reports an empty name, so only
// the end of a switch can release the mask.
void EffectSystem::PlayEffectComplete(std::int32_t fileno, std::string_view aniname) {
  CallHandle();
  if (fileno == MaskPlayNumber && IsMaskVariant(aniname)) EndMaskState();
}

void EffectSystem::EndMaskState() {
  if (!m_maskHeld) return;
  m_maskHeld = false;
  GameMaskSystem* mask = GameRegistry::Get<GameMaskSystem>();
  // Reset only if the state is still the one set for the effect; a state set by someone else since
  // then is left as it is.
  if (mask && mask->GetMaskState() == ENUM_MASK_STATE::EffectPlay) mask->ResetMaskState();
}

// The stage lets go of the play before its copy is destroyed, so nothing there watches a dead
// object. The collection comes after the copy, loader and bundle names are given up, when they no
// longer hold anything.
void EffectSystem::RemoveEffect(std::int32_t id) {
  auto playing = m_EffectPlayDic.find(id);
  if (playing == m_EffectPlayDic.end()) return;
  if (auto plain = m_EffectDic.find(playing->second); plain != m_EffectDic.end())
    if (EffectComponent* roots = GameRegistry::Get<EffectComponent>()) roots->RemoveEffect(id, plain->second.EffectType);
  m_EffectPlayDic.erase(playing);
  DestroyCopy(id);
  if (auto* r = Records()) r->RemoveEffectCommandInfo(static_cast<std::uint32_t>(id));
  RemoveABLoader(id);
  KResourceModule::Collect();
  if (id == MaskPlayNumber) EndMaskState();
  // A command waiting for this play's end hears of it now: no end comes.
  if (m_ComHandle && m_handleOwner == id) CallHandle();
}

void EffectSystem::RemoveAllEffect() {
  EffectComponent* roots = GameRegistry::Get<EffectComponent>();
  // A snapshot is walked, so the loop does not depend on the live map staying unchanged.
  const auto plays = m_EffectPlayDic;
  for (const auto& [id, number] : plays) {
    if (auto plain = m_EffectDic.find(number); plain != m_EffectDic.end() && roots)
      roots->RemoveEffect(id, plain->second.EffectType);
    RemoveABLoader(id);
  }
  m_EffectPlayDic.clear();
  if (auto* r = Records()) r->RemoveAllEffectCommandInfo();
  // Goes through all registered copies, which also catches those registered but never played.
  for (auto& [id, copy] : m_EffectObjDic)
    if (engine::GameObject* obj = copy.Get()) engine::GameObject::DestroyImmediate(obj);
  m_EffectObjDic.clear();
  KResourceModule::Collect();
  // A command waiting for an effect's end hears of it now: no end comes. (A
  // command of a torn-down story reports into its own, ended batch: ignored.)
  CallHandle();
  // Every teardown of a story passes here: an EffectPlay mask ends with it.
  m_maskHeld = false;
  // Tested without looking at m_maskHeld, unlike EndMaskState, so this state is ended whoever set
  // it.
  GameMaskSystem* mask = GameRegistry::Get<GameMaskSystem>();
  if (mask && mask->GetMaskState() == ENUM_MASK_STATE::EffectPlay) mask->ResetMaskState();
}

// Refuses null and a number whose copy still lives; the caller then keeps its object. A copy that
// is accepted is destroyed by this system when its play is removed. An entry whose object has gone
// is overwritten.
bool EffectSystem::RegisterCopy(std::int32_t id, engine::GameObject* copy) {
  if (!copy || HasCopy(id)) return false;
  m_EffectObjDic[id] = engine::Ref<engine::GameObject>(copy);
  return true;
}

bool EffectSystem::HasCopy(std::int32_t id) const { return Copy(id) != nullptr; }

engine::GameObject* EffectSystem::Copy(std::int32_t id) const {
  auto it = m_EffectObjDic.find(id);
  return it == m_EffectObjDic.end() ? nullptr : it->second.Get();
}

void EffectSystem::DestroyCopy(std::int32_t id) {
  auto it = m_EffectObjDic.find(id);
  if (it == m_EffectObjDic.end()) return;
  if (engine::GameObject* obj = it->second.Get()) engine::GameObject::DestroyImmediate(obj);
  // The entry goes even when the object was already destroyed elsewhere, leaving the number free.
  m_EffectObjDic.erase(it);
}

// Counts one use of a bundle. The overload with a play number only lists the name for that play
// and does not count it, so each listing needs its own call here to match the release in
// RemoveABLoader.
void EffectSystem::AddABName(std::string_view abname) {
  auto it = _effABNameRef.find(abname);
  if (it == _effABNameRef.end()) _effABNameRef.emplace(std::string(abname), 1);
  else ++it->second;
}

// Names are added to those the play already has, even when the loader is null. Passing the same
// loader again does not release it.
void EffectSystem::AddABLoader(std::int32_t effid, AbstractResourceLoader* loader,
                               const std::vector<std::string>& abnamearr) {
  if (loader) {
    auto [it, added] = _effLoaderDic.try_emplace(effid, loader);
    if (!added && it->second != loader) {
      // The old play's loader would otherwise never be given back.
      if (it->second) it->second->Release();
      it->second = loader;
    }
  }
  for (const std::string& name : abnamearr) AddABName(effid, name);
}

void EffectSystem::AddABName(std::int32_t effid, std::string_view abname) {
  _effABNameDic[effid].emplace_back(abname);
}

void EffectSystem::RemoveABLoader(std::int32_t effid) {
  if (auto it = _effLoaderDic.find(effid); it != _effLoaderDic.end()) {
    if (it->second) it->second->Release();
    _effLoaderDic.erase(it);
  }
  auto names = _effABNameDic.find(effid);
  if (names == _effABNameDic.end()) return;
  // The list is taken out and its entry erased before the releases, so the play no longer owns any
  // name while they run.
  const std::vector<std::string> list = std::move(names->second);
  _effABNameDic.erase(names);
  for (const std::string& name : list) ReleaseABName(name);
}

void EffectSystem::ReleaseABName(std::string_view abname) {
  auto ref = _effABNameRef.find(abname);
  if (ref == _effABNameRef.end()) return;
  // With two plays counted on one bundle the count is 2: removing the first leaves 1 and the
  // bundle stays, removing the second gives 0 and it is released. A name never counted is ignored
  // above.
  if (--ref->second > 0) return;
  _effABNameRef.erase(ref);
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::effect, abname);
}

void EffectSystem::ReleaseAllEffectABLoader() {
  for (auto& [id, loader] : _effLoaderDic)
    if (loader) loader->Release();
  _effLoaderDic.clear();
  for (auto& [id, names] : _effABNameDic)
    for (const std::string& name : names) BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::effect, name);
  _effABNameDic.clear();
}

// Zero means the bundle is not in use; an entry is erased when its count gets there.
int EffectSystem::ABNameRef(std::string_view abname) const {
  auto it = _effABNameRef.find(abname);
  return it == _effABNameRef.end() ? 0 : it->second;
}

}  // namespace avg
