// Two main scenes one after the other in one process, each with its own
// runtime: the first leaves as much behind as a run can (Lua globals, keys
// and pointers held, loaders in the pools, settings changed, a resized
// screen), and the second finds none of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "engine/platform/SdkStandIn.h"
#include "src/assets/GameSystemDefine.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/loaders/HotBytesLoader.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/assets/loaders/KWWWLoader.h"
#include "src/core/AppEngine.h"
#include "src/core/ConsoleDebug.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/KHook.h"
#include "src/core/LuaModule.h"
#include "src/frame/GameEntry.h"
#include "src/frame/MainSceneState.h"
#include "src/frame/QdGame.h"
#include "src/frame/sdk/SDKCenter.h"
#include "src/sound/MouthAnim.h"
#include "src/sound/SoundManager.h"
#include "src/story/commands/PreLoadAssetBundleAction.h"
#include "src/story/runner/Helper.h"
#include "src/story/talk/UITalk.h"
#include "tests/support/GameSceneFixture.h"

namespace frametest {
namespace {

using namespace avg;
using engine::Input;
using engine::KeyCode;
using engine::Screen;
using engine::Vec2;

// The main scene, the logo form the first process shows and the loading
// indicator's bundle, packed once per program.
const testsupport::PackedContent& Packed() {
  static const testsupport::PackedContent packed(
      "two-scenes", testsupport::MainSceneContent({"bundles/ui/uilogo", "bundles/image/logo", "bundles/ui/uiloading"}));
  return packed;
}

class TwoMainScenesTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Packed().ok);
    identitiesBefore = engine::HandleTable::LiveCount();
    assetsBefore = engine::Asset::LiveCount();
    SetUpGameScene("two-scenes", Packed().packed);
  }

  // The way a program ends a run: the runtime goes, the main scene with it.
  void EndRun() {
    log.reset();
    ui = nullptr;
    fsm = nullptr;
    rt.reset();
  }
  // A second main scene over the same folders, with its own runtime.
  void StartSecondRun() {
    StartRuntime(Packed().packed);
    LoadMainScene();
    CaptureLog();
  }
  // The same, read with the built-in configuration whose sound bank names
  // all start with `prefix`, from a resources folder of the test's own.
  void StartRunWithSoundBanksNamed(const std::string& prefix) {
    StartRuntime(Packed().packed);
    const std::string resources = root + "/resources-" + prefix;
    testsupport::WriteFile(resources + "/AppConfigs.ini", ConfigWithSoundBanksNamed(prefix));
    engine::Paths::SetResourcesPath(resources);
    AppEngine::PreloadConfigs(true);
    LoadMainScene();
    CaptureLog();
  }
  static std::string ConfigWithSoundBanksNamed(const std::string& prefix) {
    std::ifstream in(std::string(AVG_RESOURCES_DIR) + "/AppConfigs.ini");
    std::stringstream out;
    std::string line;
    bool inSoundSection = false;
    while (std::getline(in, line)) {
      if (line.rfind('[', 0) == 0) inSoundSection = line == "[SelkConfig]";
      const std::size_t equals = line.find(" = ");
      if (inSoundSection && equals != std::string::npos) line.insert(equals + 3, prefix);
      out << line << '\n';
    }
    return out.str();
  }

  // Loads the "uiloading" bundle through the facade (recorded there) and its
  // template through a file loader; both are kept, so they stay pooled.
  void LoadAndKeep() {
    bundleDone = fileDone = false;
    bundleLoader = BundleResourceFunc::LoadAssetBundle(ENUM_RESTYPE::ui, "uiloading",
                                                       [this](bool ok, engine::AssetBundle*) { bundleDone = ok; });
    fileLoader = BundleResourceFunc::LoadUI("uiloading", [this](bool ok, const ResourceObject&) { fileDone = ok; });
    ASSERT_TRUE(RunUntil([this] { return bundleDone && fileDone; }));
  }

  std::size_t identitiesBefore = 0;
  std::size_t assetsBefore = 0;
  bool bundleDone = false;
  bool fileDone = false;
  AssetBundleLoader* bundleLoader = nullptr;
  AssetFileLoader* fileLoader = nullptr;
};

TEST_F(TwoMainScenesTest, TheSecondMainSceneFindsNothingOfTheFirst) {
  // ---- the first run leaves its marks
  rt->RunFrames(8);  // the Lua host's start-up script has run
  LuaModule* firstLua = LuaModule::Instance();
  ASSERT_NE(firstLua, nullptr);
  ASSERT_EQ(firstLua->LuaEnv().Get<bool>("initRan"), true);
  ASSERT_TRUE(firstLua->LuaEnv().Set("leftByTheFirst", 42));
  ASSERT_TRUE(firstLua->LuaEnv().Run("package.loaded['first.module'] = {}", "first"));

  LoadAndKeep();
  ASSERT_TRUE(bundleDone && fileDone);
  ASSERT_GT(AbstractResourceLoader::GetCount<AssetBundleLoader>(), 0);
  ASSERT_GT(AbstractResourceLoader::GetCount<AssetFileLoader>(), 0);
  ASSERT_TRUE(BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::ui, "uiloading"));
  const int firstRefCount = bundleLoader->RefCount();  // the facade's record and the file loader's
  engine::Ref<AbstractResourceLoader> firstBundleLoader(bundleLoader);
  engine::Ref<engine::AssetBundle> firstBundle(bundleLoader->Bundle());
  ASSERT_TRUE(firstBundle);
  engine::Ref<engine::GameObject> firstRoot(engine::GameObject::FindRoot("Game"));
  ASSERT_TRUE(firstRoot);
  EXPECT_FALSE(GameFrameEntry::Modules().empty());

  Input::InjectKey(KeyCode::A, true);
  Input::InjectMouseButton(0, true, {5, 5});
  Input::InjectTouch(2, engine::PointerAction::Down, {10, 700});
  Input::InjectKey(KeyCode::B, true, 40);  // still waiting when the run ends
  rt->RunFrames(1);
  ASSERT_TRUE(Input::GetKey(KeyCode::A));
  ASSERT_TRUE(Input::GetMouseButton(0));
  ASSERT_EQ(Input::TouchCount(), 1);
  Input::SetEscapeIsBackKey(false);

  Screen::SetSize(800, 600);
  Screen::SetDesignSize({960, 540});
  KResourceModule::SetLogLevel(2);
  KResourceModule::SetLoadByQueue(true);
  KHook::AddHook("leftByTheFirst", [](const std::vector<std::any>&) { return true; });
  ConsoleDebug::Add("leftByTheFirst", "a message");
  engine::Random::SetDefaultSeed(99);
  engine::Random::Default().NextUInt();
  ASSERT_FALSE(engine::SdkStandIn::Instance().Calls().empty()) << "the registry started the SDK";

  EndRun();

  // ---- between the runs: nothing of the first is left
  EXPECT_EQ(engine::Runtime::Current(), nullptr);
  EXPECT_EQ(MainSceneState::Current(), nullptr);
  EXPECT_EQ(LuaModule::Instance(), nullptr);
  EXPECT_EQ(GameEntry::GEInstance(), nullptr);
  EXPECT_EQ(GameEntry::UI(), nullptr);
  EXPECT_EQ(GameEntry::DBManager(), nullptr);
  EXPECT_EQ(GameEntry::GameSystem(), nullptr);
  EXPECT_EQ(GameEntry::Process(), nullptr);
  EXPECT_EQ(GameEntry::SoundManager(), nullptr);
  EXPECT_EQ(GameEntry::SDKManager(), nullptr);
  EXPECT_EQ(QdGame::Instance(), nullptr);
  EXPECT_EQ(AppEngine::EngineInstance(), nullptr);
  EXPECT_EQ(SDKCenter::Instance(), nullptr);
  EXPECT_TRUE(GameFrameEntry::Modules().empty());

  EXPECT_EQ(AbstractResourceLoader::LiveLoadersCount(), 0u);
  EXPECT_EQ(AbstractResourceLoader::UnUsesLoadersCount(), 0u);
  EXPECT_EQ(AbstractResourceLoader::GetCount<AssetBundleLoader>(), 0);
  EXPECT_EQ(AbstractResourceLoader::GetCount<AssetFileLoader>(), 0);
  EXPECT_EQ(AbstractResourceLoader::GetCount<HotBytesLoader>(), 0) << "the manifest's bytes went too";
  EXPECT_EQ(AbstractResourceLoader::GetCount<KWWWLoader>(), 0);
  EXPECT_EQ(KWWWLoader::WWWLoadingCount(), 0);
  EXPECT_FALSE(BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::ui, "uiloading"));
  EXPECT_FALSE(firstBundleLoader);
  EXPECT_FALSE(firstBundle);
  EXPECT_FALSE(firstRoot);
  EXPECT_TRUE(engine::AssetBundle::AllLoaded().empty());
  EXPECT_EQ(engine::Asset::LiveCount(), assetsBefore);
  EXPECT_EQ(engine::HandleTable::LiveCount(), identitiesBefore) << "every object, loader and asset is gone";

  EXPECT_FALSE(Input::AnyKey());
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), Vec2{});
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::PendingCount(), 0u);
  EXPECT_TRUE(Input::EscapeIsBackKey());
  EXPECT_EQ(Screen::Width(), 1280);
  EXPECT_EQ(Screen::Height(), 720);
  EXPECT_EQ(Screen::DesignSize(), Vec2(1280, 720));
  EXPECT_EQ(KResourceModule::LogLevel(), 0);
  EXPECT_FALSE(KResourceModule::LoadByQueue());
  EXPECT_FALSE(KHook::DoHook("leftByTheFirst", {}));
  EXPECT_TRUE(ConsoleDebug::Names().empty());
  EXPECT_FALSE(ConsoleDebug::IsShow());
  EXPECT_TRUE(engine::SdkStandIn::Instance().Calls().empty());
  engine::Random fresh;
  EXPECT_EQ(engine::Random::Default().Seed(), engine::Random::kDefaultSeed);
  EXPECT_EQ(engine::Random::Default().NextUInt(), fresh.NextUInt());

  // ---- the second main scene starts as the first did
  StartSecondRun();
  LuaModule* secondLua = LuaModule::Instance();
  ASSERT_NE(secondLua, nullptr);
  EXPECT_EQ(secondLua->LuaEnv().Get<int>("leftByTheFirst"), std::nullopt) << "a fresh Lua state";
  EXPECT_EQ(secondLua->LuaEnv().Get<bool>("initRan"), std::nullopt) << "its own start-up script has not run yet";
  EXPECT_EQ(secondLua->LuaEnv().Get<bool>("package.loaded.first"), std::nullopt);
  EXPECT_FALSE(secondLua->IsInited());
  EXPECT_EQ(GameFrameEntry::Modules().size(), 13u);
  EXPECT_NE(GameEntry::GEInstance(), nullptr);
  EXPECT_FALSE(firstRoot) << "a handle of the first run matches nothing of the second";
  EXPECT_NE(engine::GameObject::FindRoot("Game"), nullptr);

  rt->RunFrames(8);
  EXPECT_TRUE(secondLua->IsInited());
  EXPECT_EQ(secondLua->LuaEnv().Get<bool>("initRan"), true);
  EXPECT_EQ(secondLua->LuaEnv().Get<int>("leftByTheFirst"), std::nullopt);
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::B)) << "an event queued in the first run never arrives";
  EXPECT_FALSE(Input::GetMouseButton(0));

  // The same bundle loads anew, through a loader of this run's own.
  LoadAndKeep();
  EXPECT_TRUE(bundleDone);
  EXPECT_TRUE(fileDone);
  ASSERT_NE(bundleLoader, nullptr);
  EXPECT_NE(bundleLoader->Bundle(), nullptr);
  EXPECT_EQ(bundleLoader->RefCount(), firstRefCount) << "no reference of the first run is counted";
  EXPECT_TRUE(bundleLoader->Bundle()->LoadAsset("uiloading")) << "the bundle is this run's, open and readable";
}

TEST_F(TwoMainScenesTest, TheStateEndsWithTheMainSceneEvenWhileTheRuntimeRuns) {
  rt->RunFrames(8);
  LoadAndKeep();
  ASSERT_TRUE(bundleDone && fileDone);
  ASSERT_NE(LuaModule::Instance(), nullptr);
  ASSERT_NE(engine::GameObject::FindRoot(KResourceModule::kObjectName), nullptr);
  ui = nullptr;
  fsm = nullptr;

  engine::GameObject::DestroyImmediate(engine::GameObject::FindRoot("Game"));
  EXPECT_EQ(MainSceneState::Current(), nullptr);
  EXPECT_EQ(LuaModule::Instance(), nullptr);
  EXPECT_TRUE(GameFrameEntry::Modules().empty());
  EXPECT_EQ(AbstractResourceLoader::LiveLoadersCount(), 0u);
  EXPECT_FALSE(BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::ui, "uiloading"));
  EXPECT_EQ(engine::GameObject::FindRoot(KResourceModule::kObjectName), nullptr) << "the loaders' host went too";
  EXPECT_TRUE(engine::AssetBundle::AllLoaded().empty());
  rt->RunFrames(3);  // the runtime goes on without a main scene
  EXPECT_EQ(AbstractResourceLoader::LiveLoadersCount(), 0u);
}

// The sound bank names as the run in progress read them from its configuration.
std::vector<std::string> SoundBankNamesRead() {
  return {GameSystemDefine::SOUNDACF_NAME().value_or("<none>"), GameSystemDefine::SOUNDBGM_NAME().value_or("<none>"),
          GameSystemDefine::SOUNDEFFECT_NAME().value_or("<none>"),
          GameSystemDefine::SOUNDLOOPEFFECT_NAME().value_or("<none>"),
          GameSystemDefine::SOUNDVOICECOMMON_NAME().value_or("<none>")};
}
// The built-in configuration's names with `prefix` before each.
std::vector<std::string> SoundBankNamesStartingWith(const std::string& prefix) {
  return {prefix + "avgsound.acf", prefix + "bgm", prefix + "se", prefix + "loopse", prefix + "voice_common"};
}

TEST_F(TwoMainScenesTest, EachRunReadsItsOwnConfigurationsSoundBankNames) {
  EndRun();
  StartRunWithSoundBanksNamed("first_");
  EXPECT_EQ(SoundBankNamesRead(), SoundBankNamesStartingWith("first_"));
  EndRun();
  StartRunWithSoundBanksNamed("second_");
  EXPECT_EQ(SoundBankNamesRead(), SoundBankNamesStartingWith("second_"));
}

// Which of the hooks the story wiring sets are set: the menu openers, the
// mouth lookup, the voice-command hook, the script stage and the
// bundle-preload indicator's two.
std::vector<bool> WiringHooksSet() {
  return {static_cast<bool>(UITalk::MenuOpener),
          static_cast<bool>(UITalk::QuickMenuOpener),
          static_cast<bool>(MouthAnimRegistry()),
          static_cast<bool>(SoundManager::QueueVoiceCommandHook()),
          Helper::Stage() != nullptr,
          static_cast<bool>(PreLoadAssetBundleAction::ShowIndicatorHook()),
          static_cast<bool>(PreLoadAssetBundleAction::HideIndicatorHook())};
}

TEST_F(TwoMainScenesTest, TheStoryWiringsHooksEndWithTheRunAndTheNextRunWiresItsOwn) {
  const std::vector<bool> allSet(7, true);
  ASSERT_EQ(WiringHooksSet(), allSet);
  EndRun();
  EXPECT_EQ(WiringHooksSet(), std::vector<bool>(7, false)) << "no hook reaches into the run that ended";
  StartSecondRun();
  EXPECT_EQ(WiringHooksSet(), allSet);
}

}  // namespace
}  // namespace frametest
