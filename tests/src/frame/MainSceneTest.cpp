/*
 * Loads the shipped main scene headless and checks what stands ready, what happens over the first
 * frames and how it shuts down. The fixture loads the scene and, unless told otherwise, removes
 * the logo process, so a test begins before the first frame and has to call RunFrames for whatever
 * takes time. Most state is reached through the statics of GameEntry and GameFrameEntry. The game
 * systems come in two waves, and the second exists only after InitData.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/lua/LuaState.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/KWWWLoader.h"
#include "src/assets/preload/AssetBundlePreLoadInfo.h"
#include "src/assets/preload/FilePreLoadInfo.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/core/LuaModule.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameFrame.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/frame/QdGame.h"
#include "src/frame/sdk/SDKCenter.h"
#include "src/frame/sdk/SDKManager.h"
#include "src/sound/SoundPreLoadInfo.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameScriptNodeDataManager.h"
#include "src/story/runner/ScriptWaitSystem.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/src/frame/FrameFixture.h"

namespace avg {
namespace {

using frametest::MainSceneTest;

// Applying typeid to the dereferenced module gives its dynamic type, so the list holds the
// concrete class names. It keeps the order of Modules(), which is what the test below compares.
std::vector<std::string> ModuleNames() {
  std::vector<std::string> names;
  for (auto& m : GameFrameEntry::Modules()) names.push_back(Type::ShortName(typeid(*m)));
  return names;
}

// The comparison depends on order as well as content, so a changed priority breaks it. A new
// module changes this list and also the counts of 13 in the tests below.
TEST_F(MainSceneTest, ModulesStandInPriorityThenCreationOrder) {
  EXPECT_EQ(ModuleNames(), (std::vector<std::string>{
                               "SDKManager", "UIFSMManager", "UIManager", "GameSystemManager", "ProcessManager",
                               "AVGModule", "GameDataSystem", "RoleManager", "CutInManager",
                               "GameSaveDataCommandManager", "GameLoadSaveManager", "GameScriptNodeDataManager",
                               "CameraManager"}));
}

TEST_F(MainSceneTest, GettersReturnWhatWasCollectedAndModulesAreNotMadeTwice) {
  engine::GameObject* components = sceneRoot->FindChild("GameComponents");
  ASSERT_NE(GameEntry::GEInstance(), nullptr);
  EXPECT_EQ(GameEntry::GEInstance(), sceneRoot->GetComponent<GameEntry>());
  EXPECT_EQ(GameEntry::UI(), components->GetComponent<UIComponent>());
  EXPECT_EQ(GameEntry::Process(), components->GetComponent<ProcessComponent>());
  EXPECT_EQ(GameEntry::Frame(), sceneRoot->GetComponent<GameFrame>());
  EXPECT_NE(GameEntry::ObjectPool(), nullptr);
  EXPECT_NE(GameEntry::BackCanvas(), nullptr);
  EXPECT_NE(GameEntry::SoundManager(), nullptr);
  EXPECT_NE(GameEntry::EffectComponent(), nullptr);
  EXPECT_NE(GameEntry::GameMovieMgr(), nullptr);
  EXPECT_NE(GameEntry::DBManager(), nullptr);
  EXPECT_EQ(GameEntry::GameSystem(), GameFrameEntry::GetModule<GameSystemManager>());
  EXPECT_EQ(GameEntry::SDKManager(), GameFrameEntry::GetModule<SDKManager>());
  EXPECT_EQ(GameEntry::GameDataManager(), GameFrameEntry::GetModule<GameDataSystem>());
  EXPECT_EQ(GameEntry::GameScriptNodeDataMgr(), GameFrameEntry::GetModule<GameScriptNodeDataManager>());
  // GetModule creates a module that is not there yet, so the calls above would have raised this
  // count if the scene had not already made those modules.
  EXPECT_EQ(GameFrameEntry::Modules().size(), 13u);
  EXPECT_NE(sceneRoot->GetComponent<SDKCenter>(), nullptr);
  EXPECT_EQ(SDKCenter::Instance(), sceneRoot->GetComponent<SDKCenter>());
  EXPECT_NE(QdGame::Instance(), nullptr);
  EXPECT_EQ(QdGame::Instance()->EffectParent(), sceneRoot->Find("AVGCanvas/FrontCanvas/Effect"));
  EXPECT_NE(AppEngine::EngineInstance(), nullptr);
}

TEST_F(MainSceneTest, FrameRateIsThirtyAndTheSceneRunsHeadless) {
  // The fixture sets 60 just before it loads the scene, so a rate of 30 shows that the scene's own
  // setting came afterwards.
  EXPECT_EQ(rt->TargetFrameRate(), 30);
  rt->RunFrames(10);
  EXPECT_EQ(rt->FrameCount(), 10u);
  EXPECT_EQ(GameFrameEntry::Modules().size(), 13u);
}

TEST_F(MainSceneTest, FormLayersAndMaskAreReady) {
  engine::GameObject* front = sceneRoot->Find("AVGCanvas/FrontCanvas");
  const char* layers[] = {"Normal", "QuickMenu", "Menu", "Fixed", "PopUp", "Mask"};
  for (int i = 0; i < 6; ++i) {
    engine::GameObject* layer = front->FindChild(layers[i]);
    ASSERT_NE(layer, nullptr) << layers[i];
    // Two other children come before the layers, so Normal is sibling 2 and Mask is sibling 7. The
    // manager counts its layers from 1, which makes Normal Layer(1) and Mask Layer(6).
    EXPECT_EQ(layer->SiblingIndex(), i + 2) << layers[i];
    EXPECT_EQ(GameEntry::UI()->FsmManager()->Layer(i + 1), layer);
  }
  EXPECT_EQ(GameEntry::UI()->FsmManager()->CacheLayer(), front->FindChild("Cache"));
  EXPECT_FALSE(sceneRoot->Find("AVGCanvas/FrontCanvas/Top/UIMask")->ActiveSelf());
}

TEST_F(MainSceneTest, SdkStartsWithTheFiveSettingsAndNoSecret) {
  const auto& calls = engine::SdkStandIn::Instance().Calls();
  // Exactly one call is expected and its whole argument list is compared, so an extra argument,
  // such as a secret, would fail the test.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "init");
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"true", "1000", "2000", "1", "desktop-app-key", "Desktop"}));
}

// Joins a getter to its name, so that the tables below can be walked in a loop and a failure says
// which system it concerns. The getters return different pointer types, and const void* takes them
// all because only null or not null matters.
struct SystemGetter {
  const char* name;
  std::function<const void*(GameSystemManager&)> get;
};

// Writes the name once for both uses: AVG_GETTER(MenuSystem) gives the text "MenuSystem" and a
// lambda that returns m.MenuSystem(). The manager is passed in at the call, because the tables are
// built before a scene exists.
#define AVG_GETTER(g) {#g, [](GameSystemManager& m) -> const void* { return m.g(); }}

// These systems exist as soon as the scene is loaded, before InitData.
const std::vector<SystemGetter> kFirstWave = {
    AVG_GETTER(MainViewSystem),     AVG_GETTER(FadeMaskPoolSystem),     AVG_GETTER(SlideMaskPoolSystem),
    AVG_GETTER(RolePoolSystem),     AVG_GETTER(CutInPoolSystem),        AVG_GETTER(BGPoolSystem),
    AVG_GETTER(EffectSystem),       AVG_GETTER(ProcessTransfer),        AVG_GETTER(HistorySystem),
    AVG_GETTER(SelectRoleSystem),   AVG_GETTER(DictionarySystem),       AVG_GETTER(TextTypeSystem),
    AVG_GETTER(ABLoadingSystem),    AVG_GETTER(GameLogoSystem),         AVG_GETTER(GamePreloadSystem),
    AVG_GETTER(GamePreloadAsyncSystem), AVG_GETTER(ScriptABLoadingSystem), AVG_GETTER(GameUIMenuSystem),
    AVG_GETTER(GameCommonTextSystem), AVG_GETTER(UIPreloadingSystem),   AVG_GETTER(ScriptWaitSystem),
    AVG_GETTER(UIReturnSystem),     AVG_GETTER(MenuSystem),
};
// These systems are null after loading and are made by InitData. A system that changes waves has
// to move from one table to the other, and the sizes checked below change with it.
const std::vector<SystemGetter> kSecondWave = {
    AVG_GETTER(TalkSystem),          AVG_GETTER(NovelSystem),          AVG_GETTER(UISaveLoadSystem),
    AVG_GETTER(MarchingSystem),      AVG_GETTER(AppreciateMusicSystem), AVG_GETTER(AppreciateMovieSystem),
    AVG_GETTER(AppreciateCGSystem),  AVG_GETTER(AppreciateCGSelectRoleSystem), AVG_GETTER(AVGSpeedModeSystem),
    AVG_GETTER(MenuSetSystem),       AVG_GETTER(FeelingSystem),        AVG_GETTER(GameMaskSystem),
    AVG_GETTER(GameSettingSystem),   AVG_GETTER(GameQuickMenuSystem),  AVG_GETTER(CameraTimeSystem),
    AVG_GETTER(ShakeSystem),         AVG_GETTER(BatchSystem),          AVG_GETTER(FeelingSelkSelectRoleSystem),
};

TEST_F(MainSceneTest, SystemsComeInTwoWaves) {
  // The fixed sizes catch an entry dropped from a table, which the loops alone would not notice.
  ASSERT_EQ(kFirstWave.size(), 23u);
  ASSERT_EQ(kSecondWave.size(), 18u);
  GameSystemManager& systems = *GameEntry::GameSystem();
  for (auto& g : kFirstWave) EXPECT_NE(g.get(systems), nullptr) << g.name;
  for (auto& g : kSecondWave) EXPECT_EQ(g.get(systems), nullptr) << g.name;
  // FlagSystem stands in neither table, because it is null both before and after InitData.
  EXPECT_EQ(systems.FlagSystem(), nullptr);
  rt->RunFrames(2);  // the tick runs without the second wave

  GameEntry::GEInstance()->InitData();
  for (auto& g : kFirstWave) EXPECT_NE(g.get(systems), nullptr) << g.name;
  for (auto& g : kSecondWave) EXPECT_NE(g.get(systems), nullptr) << g.name;
  EXPECT_EQ(systems.FlagSystem(), nullptr);
  EXPECT_NE(GameEntry::GameDataManager()->GameGlobalData(), nullptr);
  rt->RunFrames(2);
}

TEST_F(MainSceneTest, StartUpPreloadHoldsTablesThenSoundBanksThenBundles) {
  // The list is already filled when the scene has loaded, before any frame has run, and its order
  // is the order checked here.
  const auto& steps = GameEntry::GameSystem()->GamePreloadSystem()->PreloadList();
  // The 35 steps are 24 tables, 4 sound banks and 7 bundles, in that order. The banks therefore
  // take the indexes 24 to 27 and the bundles 28 to 34, and a table added to the list moves both
  // offsets used below.
  ASSERT_EQ(steps.size(), 24u + 4u + 7u);
  const std::vector<std::string> tables = {
      "roledata", "rolestatedata", "effectresourcesdata", "roleemotiondata", "imagedata", "sounddata",
      "voicedata", "selectrole", "cidian", "dictionarytypedata", "appreciatemusicdata", "appreciatemoviedata",
      "appreciatecgtypedata", "appreciatecgdata", "settingdefaultdata", "movieresourcedata", "cutindata",
      "uitextdata", "cidianhighlighttext", "selkduishilufeelingdata", "selkduishiluroleicondata",
      "marchingselkchapterdata", "marchingselkchapterdetaildata", "saveinfodata"};
  for (std::size_t i = 0; i < tables.size(); ++i) {
    // The cast tells which kind of step stands at this position and gives null for another kind,
    // so the order of the groups is checked along with their contents.
    auto* file = dynamic_cast<FilePreLoadInfo*>(steps[i].get());
    ASSERT_NE(file, nullptr) << i;
    EXPECT_EQ(file->AbName(), tables[i]);
    EXPECT_EQ(file->ResType(), ENUM_RESTYPE::bytefile);
  }
  struct Bank {
    ENUM_SOUNDTYPE type;
    const char* acb;
    const char* sheet;
  };
  const Bank banks[] = {{ENUM_SOUNDTYPE::bgm, "bgm.acb", "bgm"},
                        {ENUM_SOUNDTYPE::effect, "se.acb", "se"},
                        {ENUM_SOUNDTYPE::loopeffect, "loopse.acb", "loopse"},
                        {ENUM_SOUNDTYPE::commonvoice, "voice_common.acb", "voice_common"}};
  for (int i = 0; i < 4; ++i) {
    auto* bank = dynamic_cast<SoundPreLoadInfo*>(steps[24 + i].get());
    ASSERT_NE(bank, nullptr) << i;
    EXPECT_EQ(bank->SoundType(), banks[i].type);
    EXPECT_EQ(bank->AcbName(), banks[i].acb);
    EXPECT_EQ(bank->FileName(), banks[i].sheet);
  }
  const std::vector<std::pair<ENUM_RESTYPE, std::string>> bundles = {
      {ENUM_RESTYPE::atlas, "common"}, {ENUM_RESTYPE::effect, "common"},  {ENUM_RESTYPE::ui, "uimask"},
      {ENUM_RESTYPE::ui, "uitalk"},    {ENUM_RESTYPE::ui, "uiloading"},   {ENUM_RESTYPE::ui, "uimain"},
      {ENUM_RESTYPE::font, "serifcn-semibold"}};
  for (std::size_t i = 0; i < bundles.size(); ++i) {
    auto* bundle = dynamic_cast<AssetBundlePreLoadInfo*>(steps[28 + i].get());
    ASSERT_NE(bundle, nullptr) << i;
    EXPECT_EQ(bundle->ResType(), bundles[i].first);
    EXPECT_EQ(bundle->AbName(), bundles[i].second);
  }
  // Filling the list does not set it going; the system is still paused at this point.
  EXPECT_TRUE(GameEntry::GameSystem()->GamePreloadSystem()->IsPause());
}

TEST_F(MainSceneTest, BackLogFollowsTheScriptNodeManagerFromTheStart) {
  GameScriptNodeDataManager* nodes = GameEntry::GameScriptNodeDataMgr();
  // One subscriber per event is there before InitData. InitData then adds one more for added
  // nodes, and a listener that signed up twice would show as a count that is too high.
  EXPECT_EQ(nodes->AddNodeDataEvent.size(), 1u);
  EXPECT_EQ(nodes->UpdateNodeDataEvent.size(), 1u);
  GameEntry::GEInstance()->InitData();  // the active save record follows added nodes too
  EXPECT_EQ(nodes->AddNodeDataEvent.size(), 2u);
}

TEST_F(MainSceneTest, BackKeyWithoutRunTimeGlobalsIsIgnored) {
  UIFSMManager* fsm = GameEntry::UI()->FsmManager();
  // InitData is not called in this test. The key arrives while uihistory is the current form, and
  // the three frames give the input time to be handled before the form is found unchanged.
  fsm->SetUIFromNames("uihistory");
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  rt->RunFrames(3);
  EXPECT_EQ(fsm->GetCurUIFormNamesBySta(), "uihistory");  // forms_tests cover the key on real forms
}

TEST_F(MainSceneTest, SystemTickUsesTheScaledFrameTimeAndStopsWithTheFrame) {
  ScriptWaitSystem* wait = GameEntry::GameSystem()->ScriptWaitSystem();
  int fired = 0;
  // Frames still pass at time scale 0, but each brings the wait no time, so the 0.05 s do not
  // begin to run down.
  rt->SetTimeScale(0);
  wait->StartWait(0.05f, [&] { ++fired; });
  rt->RunFrames(5);
  EXPECT_EQ(fired, 0) << "no scaled time passes at time scale 0";
  rt->SetTimeScale(1);
  // Time runs again from here, so only the stopped frame can be what holds the wait back.
  GameEntry::Frame()->SetIsRunning(false);
  rt->RunFrames(5);
  EXPECT_EQ(fired, 0) << "a stopped frame updates no module";
  GameEntry::Frame()->SetIsRunning(true);
  // One frame at 30 a second is about 0.033 s, which is short of 0.05 s. Had the stopped frames
  // counted, the wait would have fired already.
  rt->RunFrames(1);
  EXPECT_EQ(fired, 0);
  rt->RunFrames(1);  // 2 x 1/30 s >= 0.05 s
  EXPECT_EQ(fired, 1);
  rt->RunFrames(3);
  // The wait is used up after firing once, so more frames do not call it again.
  EXPECT_EQ(fired, 1);
}

TEST_F(MainSceneTest, StartUpRunsTheInitScriptAndTheGameStartStep) {
  frametest::LogCapture log;
  AppEngine* engine = AppEngine::EngineInstance();
  ASSERT_NE(engine, nullptr);
  // Loading the scene creates the engine but does not run its steps; those need frames.
  EXPECT_FALSE(engine->IsBeforeInit);
  rt->RunFrames(8);
  EXPECT_TRUE(engine->IsBeforeInit);
  EXPECT_TRUE(engine->IsOnInit);
  EXPECT_TRUE(engine->IsStartGame);
  EXPECT_TRUE(engine->IsInited);
  EXPECT_TRUE(LuaModule::Instance()->IsInited());
  // The Init script packed by the fixture adds one to initRan, starting from 0. A value of at
  // least 1 shows that it ran, and an unset variable reads as 0 and fails.
  EXPECT_GE(LuaModule::Instance()->LuaEnv().Get<int>("initRan").value_or(0), 1);
  EXPECT_EQ(log.Count("======================================= inited ====================================="), 1);
  EXPECT_EQ(log.Count("Init Module: #LuaModule# Time:"), 1);
  EXPECT_EQ(log.Count("setting init screen w:1280   h:720   br:"), 1);
}

TEST_F(MainSceneTest, ReleaseStopsTheFrameAndDisposesTheModules) {
  GameEntry::GEInstance()->Release(false);  // memory hook only
  // The unchanged count shows that the modules are disposed only when true is passed.
  EXPECT_EQ(GameFrameEntry::Modules().size(), 13u);
  GameEntry::GEInstance()->Release(true);
  EXPECT_TRUE(GameFrameEntry::Modules().empty());
  EXPECT_EQ(GameEntry::Frame(), nullptr);
  // The scene root is still alive after Release, so its components keep getting frames and have to
  // cope with modules that are gone.
  rt->RunFrames(2);  // the frame's start finds no process manager any more
  EXPECT_TRUE(GameFrameEntry::Modules().empty());
  EXPECT_EQ(GameEntry::GameSystem(), nullptr);
  EXPECT_EQ(GameEntry::UI()->GetCurUIFormNamesBySta(), "");
  GameEntry::GEInstance()->InitData();  // nothing left to initialise; no harm done
}

TEST_F(MainSceneTest, DestroyingTheRootDisposesEveryModule) {
  // Unlike Release, this takes the components along with the modules, so the instance pointers
  // must read null as well. The fixture's sceneRoot must not be used after this line; TearDown
  // only resets the runtime and does not touch it.
  engine::GameObject::DestroyImmediate(sceneRoot);
  EXPECT_TRUE(GameFrameEntry::Modules().empty());
  EXPECT_EQ(GameEntry::GEInstance(), nullptr);
  EXPECT_EQ(QdGame::Instance(), nullptr);
  EXPECT_EQ(AppEngine::EngineInstance(), nullptr);
  // Two more frames show that the runtime can go on without the scene it had loaded.
  rt->RunFrames(2);
}

}  // namespace
}  // namespace avg

namespace avg {
namespace {

// Unloading frees at once what no one holds (a released loader waiting for
// the periodic collection goes now) and lifts the pause state half a second
// later.
using frametest::MainSceneTest;

TEST_F(MainSceneTest, UnloadingAssetsCollectsUnusedLoadersAtOnceAndLiftsThePauseAfterHalfASecond) {
  // The loader is needed only as something to give up, so it does not matter that the path leads
  // nowhere.
  KWWWLoader* loader = KWWWLoader::Load("file:///nowhere/at/all");
  ASSERT_NE(loader, nullptr);
  loader->Release();
  // Release puts the loader among the unused ones instead of freeing it at once. The check allows
  // more than one, since the scene may have left others there.
  ASSERT_GE(AbstractResourceLoader::UnUsesLoadersCount(), 1u);
  GameEntry* entry = GameEntry::GEInstance();
  ASSERT_NE(entry, nullptr);
  // Both fields are set to values the routine has to change, 3 to 0 and true to false. Otherwise
  // the last checks could pass without the routine having done anything.
  entry->tempTime = 3;
  entry->isPause = true;
  // StartRoutine runs the coroutine up to its first wait within this call, which is why the unused
  // loaders are gone although no frame has run in between.
  entry->StartRoutine(entry->UnloadAssets());
  EXPECT_EQ(AbstractResourceLoader::UnUsesLoadersCount(), 0u) << "collected before the first wait";
  EXPECT_TRUE(entry->isPause);
  const int rate = rt->TargetFrameRate();
  // At 30 frames a second this is 30 * 2 / 5 = 12 frames. The later call adds 30 / 5 + 1 = 7,
  // which makes 19 frames or about 0.63 s, just past the half second.
  rt->RunFrames(rate * 2 / 5);  // 0.4 s
  EXPECT_TRUE(entry->isPause);
  rt->RunFrames(rate / 5 + 1);
  EXPECT_FALSE(entry->isPause);
  EXPECT_EQ(entry->tempTime, 0);
}

}  // namespace
}  // namespace avg
