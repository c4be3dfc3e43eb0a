/*
 * Carries the player from the title or a running story into the transfer process, and from a story
 * back to the title or the login. An entry that starts or resumes a story first checks that the
 * expected process is current, stores a transfer record on it, runs whatever reset steps it needs
 * and changes process last. The record holds copies, so the resets may destroy what it was built
 * from. Entries that load a slot go through LoadSlot first, which replaces the active save before
 * the record is made. The two entries that leave a story share one teardown and set no record.
 * Steps and flag writes are reported to onStep just before they happen.
 */
#include "src/frame/processes/ProcessTransferSystem.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Format.h"
#include "src/core/AppEngine.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/IProcess.h"
#include "src/core/Log.h"
#include "src/extras/appreciate/AppreciateCGMurvSystem.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessBase.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/frame/processes/ProcessTransferInData.h"
#include "src/screens/loading/UIPreloadingSystem.h"
#include "src/sound/SoundManager.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/cutins/CutInManager.h"
#include "src/stage/effects/EffectSystem.h"
#include "src/stage/masks/FadeMaskPoolSystem.h"
#include "src/stage/effects/RenderBlend.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/camera/ShakeSystem.h"
#include "src/stage/masks/SlideMaskPoolSystem.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/state/GameScriptNode.h"
#include "src/state/GameScriptNodeDataManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/backlog/GameHistorySystem.h"
#include "src/story/choice/MenuSetSystem.h"
#include "src/story/runner/ScriptWaitSystem.h"
#include "src/story/talk/TalkSystem.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UISample.h"

namespace avg {

// The reset steps the entries are made of, each a call on one subsystem; a
// subsystem that does not exist (yet) is passed over.
enum class ProcessTransferSystem::Step {
  ForceUnloadAllUIForms,
  CloseAllUIForms,
  FreezeUI,
  StopAllSound,
  RemoveAllEffect,
  ClearAllRole,
  ClearAllCutIn,
  ResetBackCanvas,
  StopShake,
  ResetDisplayColor,
  RemoveAllFadeMask,
  RemoveSlideMask,
  ResetHistory,
  ResetVoice,
  ResetBatch,
  ResetTalkState,
  ClearWait,
  ClearPendingJump,
  // Used when a running story is left; entries from the title use InitCommandRecord below, and
  // ClearCommandRecord takes its place in the story entries that reset.
  ResetMenuSet,
  InitCommandRecord,
  ClearCommandRecord,
  DisposeSpeedMode,
  ClearScriptNodes,
  ResumeAndStopSpeedMode,
  DisposeStory,
  OpenLoading,
  CloseLoading,
  ReleaseCGAsset,
  CreateEmptySaveData,
  ClearSaveDataFlag,
};

namespace {

using P = ENUM_PROCESSTYPE;

// The common text of a slot that cannot be loaded; the shipped wording
// stands in while the table has no such row.
constexpr auto kLoadFailedText = ENUM_COMMON_TEXTTYPE::LoadFailed;
using Step = ProcessTransferSystem::Step;

// ProcessType() and ChangeProcess() are used with plain ints here, so the enum is converted in
// this one place.
constexpr int T(P type) { return static_cast<int>(type); }

GameSystemManager* Systems() { return GameEntry::GameSystem(); }

// S is deduced from the getter: System(&GameSystemManager::ShakeSystem) yields a ShakeSystem*. The
// result is null both when there is no system manager and when the manager returns none, so one
// test at the call covers both.
template <typename S>
S* System(S* (GameSystemManager::*getter)() const) {
  GameSystemManager* systems = Systems();
  return systems ? (systems->*getter)() : nullptr;
}

// Null while the data manager is missing; callers then skip their work or fall back to a default,
// such as a switch flag of 0.
GameGlobalData* Globals() {
  GameDataSystem* data = GameEntry::GameDataManager();
  return data ? data->GameGlobalData() : nullptr;
}

// The record of a recorded line: its script, its function in the script's
// "branch" table, its stage and its talk sequence number.
ProcessTransferInData RecordOfNode(const GameScriptNode& node) {
  ProcessTransferInData record;
  // A node names its script without the extension, while the record wants the file name:
  // ScriptName "prologue" with FuncName "cross" becomes "prologue.lua" and "branch.cross".
  record.TransferScriptName = node.ScriptName + ".lua";
  record.TransferScriptFunc = engine::Format("branch.{0}", node.FuncName);
  // Copied out of the node, which usually sits in a save or backlog that later steps may replace.
  record.PreLoadActionArgsList = node.CommandList;
  record.StartIndex = node.NodeIndex;
  return record;
}

// Makes a record for a fresh start: no saved stage commands and StartIndex left at 0. Both names
// are taken as given, so the caller supplies ".lua" and any table prefix. Copying the views into
// strings also lets the record outlive the caller's text.
ProcessTransferInData RecordOf(std::string_view scriptname, std::string_view funcname) {
  ProcessTransferInData record;
  record.TransferScriptName = std::string(scriptname);
  record.TransferScriptFunc = std::string(funcname);
  return record;
}

// Gives the label that Run reports for a step. A new Step needs a case here and another in Do:
// without the first it is reported as an empty string, without the second it does nothing.
const char* StepName(Step step) {
  switch (step) {
    case Step::ForceUnloadAllUIForms: return "UIComponent.ForceUnloadAllUIForms";
    case Step::CloseAllUIForms: return "UIComponent.CloseAllUIForms";
    case Step::FreezeUI: return "UIComponent.FreezeUI";
    case Step::StopAllSound: return "SoundManager.StopAll";
    case Step::RemoveAllEffect: return "EffectSystem.RemoveAllEffect";
    case Step::ClearAllRole: return "RoleManager.ClearAllRole";
    case Step::ClearAllCutIn: return "CutInManager.ClearAllCutIn";
    case Step::ResetBackCanvas: return "BackCanvasComponent.Reset";
    case Step::StopShake: return "ShakeSystem.StopShake";
    case Step::ResetDisplayColor: return "RenderBlend.SetMode(0)";
    case Step::RemoveAllFadeMask: return "FadeMaskPoolSystem.RemoveAllFadeMask";
    case Step::RemoveSlideMask: return "SlideMaskPoolSystem.RemoveSlideMask";
    case Step::ResetHistory: return "GameHistorySystem.ResetData";
    case Step::ResetVoice: return "SoundManager.ResetVoice";
    case Step::ResetBatch: return "BatchSystem.ResetBatch";
    case Step::ResetTalkState: return "TalkSystem.ResetTalkState";
    case Step::ClearWait: return "ScriptWaitSystem.ClearWait";
    case Step::ClearPendingJump: return "GameGlobalData.ClearPendingJump";
    case Step::ResetMenuSet: return "MenuSetSystem.ResetMenuSetSystem";
    case Step::InitCommandRecord: return "GameSaveDataCommandManager.InitData";
    case Step::ClearCommandRecord: return "GameSaveDataCommandManager.ClearCommand";
    case Step::DisposeSpeedMode: return "AVGSpeedModeSystem.Dispose";
    case Step::ClearScriptNodes: return "GameScriptNodeDataManager.ClearScriptNodeData";
    case Step::ResumeAndStopSpeedMode: return "AVGSpeedModeSystem.ResumeAndStopSpeedMode";
    case Step::DisposeStory: return "AVGModule.Dispose";
    case Step::OpenLoading: return "UIPreloadingSystem.OpenUI";
    case Step::CloseLoading: return "UIPreloadingSystem.CloseUI";
    case Step::ReleaseCGAsset: return "AppreciateCGMurvSystem.ReleaseCGAsset";
    case Step::CreateEmptySaveData: return "GameDataSystem.CreateEmptySaveData";
    case Step::ClearSaveDataFlag: return "GameDataSystem.ClearSaveDataFlag";
  }
  return "";
}

// Looks the subsystem up again for each step instead of keeping pointers, so a step sees what
// exists at that moment, even if an earlier step changed it.
void Do(Step step) {
  switch (step) {
    case Step::ForceUnloadAllUIForms:
      if (UIComponent* ui = GameEntry::UI()) ui->ForceUnloadAllUIForms();
      break;
    case Step::CloseAllUIForms:
      if (UIComponent* ui = GameEntry::UI()) ui->CloseAllUIForms();
      break;
    case Step::FreezeUI:
      if (UIComponent* ui = GameEntry::UI()) ui->FreezeUI();
      break;
    case Step::StopAllSound:
      if (SoundManager* sound = GameEntry::SoundManager()) sound->StopAll();
      break;
    case Step::RemoveAllEffect:
      if (EffectSystem* effects = System(&GameSystemManager::EffectSystem)) effects->RemoveAllEffect();
      break;
    case Step::ClearAllRole:
      if (RoleManager* roles = GameEntry::RoleManager()) roles->ClearAllRole();
      break;
    case Step::ClearAllCutIn:
      if (CutInManager* cutins = GameEntry::CutInManager()) cutins->ClearAllCutIn();
      break;
    case Step::ResetBackCanvas:
      if (BackCanvasComponent* canvas = GameEntry::BackCanvas()) canvas->Reset();
      break;
    case Step::StopShake:
      if (ShakeSystem* shakes = System(&GameSystemManager::ShakeSystem)) shakes->StopShake();
      break;
    // A static call, so unlike the other cases there is no object to test for null.
    case Step::ResetDisplayColor: RenderBlend::SetMode(0); break;
    case Step::RemoveAllFadeMask:
      if (FadeMaskPoolSystem* masks = System(&GameSystemManager::FadeMaskPoolSystem)) masks->RemoveAllFadeMask();
      break;
    case Step::RemoveSlideMask:
      if (SlideMaskPoolSystem* masks = System(&GameSystemManager::SlideMaskPoolSystem)) masks->RemoveSlideMask();
      break;
    case Step::ResetHistory:
      if (GameHistorySystem* history = System(&GameSystemManager::HistorySystem)) history->ResetData();
      break;
    case Step::ResetVoice:
      if (SoundManager* sound = GameEntry::SoundManager()) sound->ResetVoice();
      break;
    case Step::ResetBatch:
      if (BatchSystem* batches = System(&GameSystemManager::BatchSystem)) batches->ResetBatch();
      break;
    case Step::ResetTalkState:
      if (TalkSystem* talk = System(&GameSystemManager::TalkSystem)) talk->ResetTalkState();
      break;
    case Step::ClearWait:
      // A wait of the story being left must neither fire nor count later.
      if (ScriptWaitSystem* waits = System(&GameSystemManager::ScriptWaitSystem)) waits->ClearWait();
      break;
    case Step::ClearPendingJump:
      // A jump named but not yet followed belongs to the story being left.
      if (GameGlobalData* globals = Globals()) {
        globals->JumpScriptName.clear();
        globals->JumpFuncName.clear();
      }
      break;
    case Step::ResetMenuSet:
      if (MenuSetSystem* menus = System(&GameSystemManager::MenuSetSystem)) menus->ResetMenuSetSystem();
      break;
    case Step::InitCommandRecord:
      if (GameSaveDataCommandManager* record = GameEntry::GameCommandDataMgr()) record->InitData();
      break;
    case Step::ClearCommandRecord:
      if (GameSaveDataCommandManager* record = GameEntry::GameCommandDataMgr()) record->ClearCommand();
      break;
    case Step::DisposeSpeedMode:
      if (AVGSpeedModeSystem* modes = System(&GameSystemManager::AVGSpeedModeSystem)) modes->Dispose();
      break;
    case Step::ClearScriptNodes:
      if (GameScriptNodeDataManager* nodes = GameEntry::GameScriptNodeDataMgr()) nodes->ClearScriptNodeData();
      break;
    case Step::ResumeAndStopSpeedMode:
      if (AVGSpeedModeSystem* modes = System(&GameSystemManager::AVGSpeedModeSystem)) modes->ResumeAndStopSpeedMode();
      break;
    case Step::DisposeStory:
      if (AVGModule* story = GameEntry::AVGModule()) story->Dispose();
      break;
    case Step::OpenLoading:
      if (UIPreloadingSystem* loading = System(&GameSystemManager::UIPreloadingSystem)) loading->OpenUI();
      break;
    case Step::CloseLoading:
      if (UIPreloadingSystem* loading = System(&GameSystemManager::UIPreloadingSystem)) loading->CloseUI();
      break;
    case Step::ReleaseCGAsset:
      if (AppreciateCGMurvSystem* gallery = System(&GameSystemManager::AppreciateCGSystem)) gallery->ReleaseCGAsset();
      break;
    case Step::CreateEmptySaveData:
      if (GameDataSystem* data = GameEntry::GameDataManager()) data->CreateEmptySaveData();
      break;
    case Step::ClearSaveDataFlag:
      if (GameDataSystem* data = GameEntry::GameDataManager()) data->ClearSaveDataFlag();
      break;
  }
}

}  // namespace

// Runs the steps strictly in the order listed, and the entries rely on that order. The report
// comes before the call and is made even if the subsystem turns out to be missing, so a label
// means the step was reached, not that it had an effect.
void ProcessTransferSystem::Run(std::initializer_list<Step> steps) {
  for (Step step : steps) {
    Note(StepName(step));
    Do(step);
  }
}

// The view may point into a temporary string, as with the formatted flag label, so an observer
// that keeps a label must copy it.
void ProcessTransferSystem::Note(std::string_view step) const {
  if (onStep) onStep(step);
}

// Null covers three cases at once: no process component, no current process, or one of another
// type. Entries return on null before touching anything, so a call made from the wrong process,
// the transfer process included, changes nothing.
IProcess* ProcessTransferSystem::CurrentIf(int processType) {
  ProcessComponent* process = GameEntry::Process();
  IProcess* current = process ? process->CurrentProcess() : nullptr;
  return current && current->ProcessType() == processType ? current : nullptr;
}

// The record is put on the process being left, not on the transfer process. A process that is not
// a ProcessBase has nowhere to keep it and is passed over.
void ProcessTransferSystem::SetRecord(IProcess* process, ProcessTransferInData record) {
  if (auto* base = dynamic_cast<ProcessBase*>(process)) base->SetUserData(std::move(record));
}

void ProcessTransferSystem::ChangeTo(int processType) {
  if (ProcessComponent* process = GameEntry::Process()) process->ChangeProcess(processType);
}

// Writes one flag and reports key and value, for example "GameDataSystem.SetSaveDataFlag(switch,
// 0)". Callers finish a group of writes with SaveFlagsToScripts.
void ProcessTransferSystem::SetSaveDataFlag(std::string_view key, int value) {
  Note(engine::Format("GameDataSystem.SetSaveDataFlag({0}, {1})", key, value));
  if (GameDataSystem* data = GameEntry::GameDataManager()) data->SetSaveDataFlag(key, value);
}

void ProcessTransferSystem::SaveFlagsToScripts() {
  Note("GameDataSystem.UpdateGameSaveDataFlagDic");
  if (GameDataSystem* data = GameEntry::GameDataManager()) data->UpdateGameSaveDataFlagDic();
}

// Where it is used, it directly follows SaveFlagsToScripts.
void ProcessTransferSystem::MainFlagsToScripts() {
  Note("GameDataSystem.UpdateMainDataFlag");
  if (GameDataSystem* data = GameEntry::GameDataManager()) data->UpdateMainDataFlag();
}

void ProcessTransferSystem::SetRoleName(std::string_view name) {
  Note("GameDataSystem.SetRoleNameBySaveData");
  if (GameDataSystem* data = GameEntry::GameDataManager()) data->SetRoleNameBySaveData(name);
}

// Makes the slot's save the active one and returns it, or null if there is nothing to resume. The
// pointer belongs to the data system and lasts only until the active save is replaced, so callers
// copy the node into a record at once. With `mainFlags` the main flags are updated as well, which
// the load from a running story asks for and the load from the title does not.
GameSaveData* ProcessTransferSystem::LoadSlot(int index, bool mainFlags) {
  GameDataSystem* data = GameEntry::GameDataManager();
  if (!data) return nullptr;
  const std::optional<GameSaveShowData> info = data->GetSaveInfo(index);
  // An empty slot is only logged; the player gets a notice just for a slot that has a file which
  // cannot be read.
  if (!info) {
    Log::Warning("[ProcessTransferSystem] Save slot {0} is empty; nothing to load", index);
    return nullptr;
  }
  // The slot is read and checked before anything changes: a missing or
  // damaged file, or one that names no story script or function, leaves the
  // running play (or the title) and its record as they are.
  std::string why;
  std::optional<GameSaveData> read = data->ReadSaveData(info->FileName, &why);
  if (!read) {
    Log::Error("[ProcessTransferSystem] Save slot {0} (file \"{1}\") cannot be loaded: {2}; the game stays where it is",
               index, info->FileName, why);
    ShowCannotLoad();
    return nullptr;
  }
  Note("GameDataSystem.LoadData");
  // The point of no return: ownership of the new save passes to the save manager and the previous
  // one is replaced. Every check that may refuse the slot's file has to stay above this line.
  data->SaveDataMgr()->SetSaveData(std::make_unique<GameSaveData>(std::move(*read)));
  GameSaveData* saved = data->GetSaveData();
  // Asked for only after the new save is active, so the value belongs to the loaded play and not
  // to the one before it.
  SetSaveDataFlag("switch", data->GetSaveDataSwitchFlagValue());
  SaveFlagsToScripts();
  if (mainFlags) MainFlagsToScripts();
  // Callers dereference NodeData without testing it, so a save without a node must come back as
  // null.
  return saved && saved->NodeData ? saved : nullptr;
}

void ProcessTransferSystem::ShowCannotLoad() {
  Note("CannotLoad");
  UIComponent* ui = GameEntry::UI();
  if (!ui) return;
  GameSystemManager* systems = Systems();
  ::avg::GameCommonTextSystem* texts = systems ? systems->GameCommonTextSystem() : nullptr;
  UISampleViewModel message;
  // A missing text system and a missing row both end as an empty string, which the next line
  // replaces with the built-in wording.
  message.Content = texts ? texts->GetCommonText(kLoadFailedText) : std::string();
  if (message.Content.empty()) message.Content = "This save cannot be loaded.";
  ui->ShowUIForms<UISample>(std::move(message));
}

void ProcessTransferSystem::HomeTransferToDungeonByNew(std::string_view scriptname, std::string_view funcname) {
  IProcess* home = CurrentIf(T(P::HomeWorld));
  if (!home) return;
  ProcessTransferInData record;
  // The configured script has no extension, so ".lua" is added here; a name passed by the caller
  // replaces the whole value and must already carry it. With "prologue" configured, an empty
  // argument gives "prologue.lua", while "side.lua" is used unchanged. Script and function are
  // overridden independently of each other.
  record.TransferScriptName = AppEngine::GetConfig("GameDefineConfig", "StartScript").value_or("") + ".lua";
  if (!scriptname.empty()) record.TransferScriptName = std::string(scriptname);
  record.TransferScriptFunc = AppEngine::GetConfig("GameDefineConfig", "StartFunction").value_or("");
  if (!funcname.empty()) record.TransferScriptFunc = std::string(funcname);
  SetRecord(home, std::move(record));
  // Opening the loading screen comes after the forms are unloaded, so that unload cannot affect
  // it.
  Run({Step::CreateEmptySaveData, Step::InitCommandRecord, Step::ForceUnloadAllUIForms, Step::ResetHistory,
       Step::ResetBatch, Step::OpenLoading});
  ChangeTo(T(P::Transfer));
}

void ProcessTransferSystem::HomeTransferToDungeonByLoad(int savedataIndex) {
  // The process comes first: loading replaces the active record and its
  // flags, which must not happen to a play the entry then refuses.
  IProcess* home = CurrentIf(T(P::HomeWorld));
  if (!home) return;
  GameSaveData* saved = LoadSlot(savedataIndex, false);
  if (!saved) return;
  SetRecord(home, RecordOfNode(*saved->NodeData));
  // CreateEmptySaveData is left out on purpose of the order: LoadSlot has just made the loaded
  // save active, and an empty one would take its place.
  Run({Step::ResetHistory, Step::InitCommandRecord, Step::ResetBatch, Step::ForceUnloadAllUIForms});
  ChangeTo(T(P::Transfer));
}

void ProcessTransferSystem::HomeTransferToDungeonByAppreciateCG(std::string_view scriptname,
                                                              std::string_view funcname) {
  IProcess* home = CurrentIf(T(P::HomeWorld));
  if (!home) return;
  SetRecord(home, RecordOf(scriptname, funcname));
  // The title's forms are frozen rather than unloaded, so they can return after the replay;
  // TearDownToLeave checks for this state when the story is left.
  Run({Step::CreateEmptySaveData, Step::InitCommandRecord, Step::ResetHistory, Step::FreezeUI, Step::ResetBatch,
       Step::OpenLoading, Step::ReleaseCGAsset});
  ChangeTo(T(P::Transfer));
}

void ProcessTransferSystem::HomeTransferToDungeonByMarching(std::string_view scriptname, std::string_view funcname,
                                                          const std::map<std::string, int>& flagdic,
                                                          std::string_view name) {
  IProcess* home = CurrentIf(T(P::HomeWorld));
  if (!home) return;
  SetRecord(home, RecordOf(scriptname, funcname));
  // Run on its own ahead of the flags, because they must land in the new save; creating it
  // afterwards would discard them.
  Run({Step::CreateEmptySaveData});
  if (!flagdic.empty()) {
    for (const auto& [key, value] : flagdic) SetSaveDataFlag(key, value);
    SaveFlagsToScripts();
    // The name counts only together with flags: with an empty `flagdic` it is ignored.
    if (!name.empty()) SetRoleName(name);
  }
  Run({Step::InitCommandRecord, Step::ForceUnloadAllUIForms, Step::ResetHistory, Step::ResetBatch,
       Step::OpenLoading});
  ChangeTo(T(P::Transfer));
}

void ProcessTransferSystem::DungeonTrasnferToDungeonByMarching(std::string_view scriptname,
                                                             std::string_view funcname,
                                                             const std::map<std::string, int>& flagdic,
                                                             std::string_view name) {
  IProcess* story = CurrentIf(T(P::DramaWorld));
  if (!story) return;
  // Copies both names before the teardown, so they stay valid even if the caller's text belongs to
  // the story being disposed.
  SetRecord(story, RecordOf(scriptname, funcname));
  // Keeps the active save and empties only its flags, where the same entry from the title creates
  // a new save.
  Run({Step::ClearSaveDataFlag});
  if (!flagdic.empty()) {
    for (const auto& [key, value] : flagdic) SetSaveDataFlag(key, value);
    // Set after the caller's flags, so it wins over them: a `flagdic` with "switch" at 2 still
    // ends at 0. When `flagdic` is empty, this whole block is skipped.
    SetSaveDataFlag("switch", 0);
    SaveFlagsToScripts();
    if (!name.empty()) SetRoleName(name);
  }
  Run({Step::CloseAllUIForms, Step::StopAllSound, Step::RemoveAllEffect, Step::ClearAllRole, Step::ClearAllCutIn,
       Step::ResetBackCanvas, Step::StopShake, Step::ResetDisplayColor, Step::RemoveAllFadeMask,
       Step::RemoveSlideMask, Step::ResetHistory, Step::ResetVoice, Step::ResetBatch, Step::ResetTalkState, Step::ClearWait, Step::ClearPendingJump,
       Step::ResetMenuSet, Step::ClearCommandRecord, Step::DisposeSpeedMode, Step::ClearScriptNodes,
       Step::ResumeAndStopSpeedMode, Step::DisposeStory});
  ChangeTo(T(P::Transfer));
}

void ProcessTransferSystem::DungeonTransferToDungeonByLoad(int savedataIndex) {
  // The process comes first, as from the title: a refused load must leave
  // the running play's record and flags alone.
  IProcess* story = CurrentIf(T(P::DramaWorld));
  if (!story) return;
  GameSaveData* saved = LoadSlot(savedataIndex, true);
  if (!saved) return;
  // Must precede the steps below, since the node is read from the active save.
  SetRecord(story, RecordOfNode(*saved->NodeData));
  // ClearSaveDataFlag has no place in this list: the flags now in force are those LoadSlot brought
  // in.
  Run({Step::ForceUnloadAllUIForms, Step::StopAllSound, Step::RemoveAllEffect, Step::ClearAllRole,
       Step::ClearAllCutIn, Step::ResetBackCanvas, Step::StopShake, Step::ResetDisplayColor, Step::RemoveAllFadeMask,
       Step::RemoveSlideMask, Step::ResetHistory, Step::ResetVoice, Step::ResetBatch, Step::ResetTalkState, Step::ClearWait, Step::ClearPendingJump,
       Step::ResetMenuSet, Step::ClearCommandRecord, Step::DisposeSpeedMode, Step::ClearScriptNodes,
       Step::ResumeAndStopSpeedMode, Step::DisposeStory});
  ChangeTo(T(P::Transfer));
}

void ProcessTransferSystem::DungeonTransferToDungeonByHistory(const GameScriptNode& nodedata) {
  IProcess* story = CurrentIf(T(P::DramaWorld));
  if (!story) return;
  // The node may belong to a record the steps below replace.
  const GameScriptNode node = nodedata;
  SetRecord(story, RecordOfNode(node));
  // ResetHistory and ClearScriptNodes appear in neither list of this entry, so the backlog and the
  // recorded nodes survive a jump back to one of their lines.
  Run({Step::CloseAllUIForms, Step::StopAllSound, Step::RemoveAllEffect, Step::ClearAllRole, Step::ClearAllCutIn,
       Step::StopShake, Step::ResetBackCanvas, Step::ResetDisplayColor, Step::RemoveAllFadeMask,
       Step::RemoveSlideMask, Step::ResetVoice});
  Note("GameDataSystem.UpdateSaveData");
  GameDataSystem* data = GameEntry::GameDataManager();
  // Brings the active save back to the chosen line before its flags are adjusted and passed on.
  if (data) data->UpdateSaveData(node);
  const GameGlobalData* globals = Globals();
  // Looked up by the node's bare names, such as "prologue" and "cross", not by the "prologue.lua"
  // and "branch.cross" of the record.
  SetSaveDataFlag("switch", globals ? globals->GetFunctionSwitchFlag(node.ScriptName, node.FuncName) : 0);
  SaveFlagsToScripts();
  MainFlagsToScripts();
  Run({Step::DisposeSpeedMode, Step::ResetBatch, Step::ResetTalkState, Step::ClearWait, Step::ClearPendingJump, Step::ResetMenuSet, Step::ClearCommandRecord,
       Step::ResumeAndStopSpeedMode, Step::DisposeStory});
  ChangeTo(T(P::Transfer));
}

// Continues in the script already loaded, which the empty script name stands for. No reset step
// runs, so stage, sound, backlog and flags carry over into the next function. The function name is
// used as given, without a "branch." prefix.
void ProcessTransferSystem::DungeonTransferToDungeonByFunc(std::string_view funcname) {
  IProcess* story = CurrentIf(T(P::DramaWorld));
  if (!story) return;
  SetRecord(story, RecordOf({}, funcname));
  ChangeTo(T(P::Transfer));
}

// Like the entry above but with a script to load; here too the stage and the save stay untouched.
void ProcessTransferSystem::DungeonTransferToDungeonByScriptAndFunc(std::string_view scriptname,
                                                                  std::string_view funcname) {
  IProcess* story = CurrentIf(T(P::DramaWorld));
  if (!story) return;
  SetRecord(story, RecordOf(scriptname, funcname));
  ChangeTo(T(P::Transfer));
}

// Shared by both ways out of a story. It changes no process itself, so the caller must do that
// afterwards.
void ProcessTransferSystem::TearDownToLeave() {
  const GameGlobalData* globals = Globals();
  // Forms frozen for a gallery replay come back with the title; only the
  // story's own forms close.
  Run({globals && globals->IsFreezeUI ? Step::CloseAllUIForms : Step::ForceUnloadAllUIForms});
  Run({Step::StopAllSound, Step::RemoveAllEffect, Step::ClearAllRole, Step::ClearAllCutIn, Step::StopShake,
       Step::ResetBackCanvas, Step::RemoveAllFadeMask, Step::RemoveSlideMask, Step::ResetDisplayColor});
  Run({Step::ClearSaveDataFlag});
  // The order matters: clearing comes first, then the switch is set to 0, and only then are the
  // flags passed on, so nothing of the finished play remains in them.
  SetSaveDataFlag("switch", 0);
  SaveFlagsToScripts();
  MainFlagsToScripts();
  Run({Step::ClearCommandRecord, Step::ResetHistory, Step::ResetVoice, Step::ResetBatch, Step::ResetTalkState, Step::ClearWait, Step::ClearPendingJump,
       Step::ResetMenuSet, Step::DisposeSpeedMode, Step::ClearScriptNodes, Step::ResumeAndStopSpeedMode,
       Step::DisposeStory, Step::CloseLoading});
}

// Does not check the current process, unlike the entries that start a story, so it also works
// while a transfer is still current.
void ProcessTransferSystem::DungeonTransferToHome() {
  TearDownToLeave();
  ChangeTo(T(P::HomeWorld));
}

void ProcessTransferSystem::DungeonTransferToSDKLogin() {
  TearDownToLeave();
  ChangeTo(T(P::SDKLogin));
}

}  // namespace avg
