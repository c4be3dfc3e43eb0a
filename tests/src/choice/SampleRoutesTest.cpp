// The sample's branching story as a player runs it: the whole game over a
// copy of the packed sample, from the title through new game, under the
// forced skip (the answers are the only taps). Every route is played to
// its end in one run, one new game after another, and each must come back
// to the title with its ending's flag in the main data; later plays show
// the answers chosen before as seen. The routes with taps in the normal
// mode are played by the program itself (tests/app/RoutesEndToEndTest.cpp).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdkStandIn.h"
#include "engine/render/Display.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/MainScene.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/choice/MenuSetSystem.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/choice/UIMenuSet.h"
#include "tests/support/TestSupport.h"
#include "engine/core/GameObject.h"
#include "src/story/mask/ClickMask.h"
#include "src/extras/partner/SelectPlayerMannager.h"
#include "src/extras/partner/SelectPlayerUIMannager.h"
#include "src/extras/partner/ShowSelectPartnerUI.h"
#include "src/story/older/AVGStage.h"
#include "src/story/older/SelectButton.h"

namespace choicetest {
namespace {

// One tap in the older driver's scene: on the jetty's partner panels once
// they show (the first partner, again to confirm, then "Set out"), else on
// the first answer shown, else on its click mask.
void TapOlderScene(avg::AVGStage& stage) {
  if (avg::SelectPlayerMannager* partners = avg::SelectPlayerMannager::instance;
      partners && !partners->ActivePlayerUI.empty()) {
    avg::SelectPlayerUIMannager* first = partners->ActivePlayerUI[0].Get();
    auto* sweep = partners->Owner().GetComponent<avg::ShowSelectPartnerUI>();
    if (first && sweep && sweep->CanClick && first->Owner().ActiveInHierarchy()) {
      if (!first->Active || first->Select == 1)
        first->OnTap();
      else
        sweep->MoveMaskOut();
      return;
    }
  }
  for (const char* group : {"SelectGroup", "SelectFunctionGroup"}) {
    engine::GameObject* g = stage.Owner().FindDeep(group);
    for (std::size_t k = 0; g && g->ChildCount() > 0 && k < g->ChildCount(); ++k) {
      engine::GameObject* b = g->Child(k);
      if (!b->ActiveSelf() || !b->ActiveInHierarchy()) continue;
      if (auto* plain = b->GetComponent<avg::SelectButton>()) return plain->onButton();
      if (auto* fn = b->GetComponent<avg::SelectButtonFunction>()) return fn->onButton();
    }
  }
  if (avg::ClickMask* mask = avg::ClickMask::Instance()) mask->Click();
}


namespace fs = std::filesystem;

constexpr int kTitle = static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld);
constexpr int kStory = static_cast<int>(avg::ENUM_PROCESSTYPE::DramaWorld);

int CurrentProcess() {
  avg::ProcessComponent* process = avg::GameEntry::GEInstance() ? avg::GameEntry::Process() : nullptr;
  return process ? process->CurrentProcessType() : -1;
}

struct Route {
  const char* name;
  std::vector<int> answers;  // by choice, in order
  bool affection;            // the affection effects shown (the catch block plays)
  const char* ending;        // the main flag its ending sets
  std::vector<std::string> lines;     // shown on the way
  std::vector<std::string> notLines;  // never shown
};

class SampleRoutesTest : public ::testing::Test {
 protected:
  std::string root;
  std::unique_ptr<testsupport::LogCapture> log;
  // The game, as the program starts it (headless display and sound).
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<engine::Display> display;
  std::unique_ptr<engine::RenderSystem> render;
  bool platformUp = false;

  void SetUp() override {
    root = testsupport::MakeTempDir("routes");
    ASSERT_FALSE(root.empty());
    std::error_code ec;
    fs::copy(AVG_PACKED_DIR, root + "/packed", fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
    fs::create_directories(root + "/data");
    log = std::make_unique<testsupport::LogCapture>();
  }
  void TearDown() override {
    render.reset();
    display.reset();
    audio.reset();
    runtime.reset();
    if (platformUp) engine::Platform::Shutdown();
    avg::GameFrameEntry::OnDispose();
    engine::Input::Reset();
    log.reset();
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(root, ec);
  }

  // Starts the game and steps it to the title.
  void StartToTheTitle() {
    runtime = std::make_unique<engine::Runtime>();
    engine::PlatformOptions options;
    options.dataDir = root + "/data";
    options.packedDir = root + "/packed";
    options.resourcesDir = AVG_RESOURCES_DIR;
    options.seed = 1;
    engine::SdkStandIn::Instance().Reset();
    engine::Platform::Init(options);
    platformUp = true;
    runtime->SetTargetFrameRate(avg::GameSystemDefine::FRAME_RATE);
    engine::Input::Install(*runtime);
    audio = std::make_unique<engine::AudioSystem>(engine::AudioOutputMode::HeadlessPull);
    engine::DisplayOptions displayOptions;
    displayOptions.headless = true;
    display = std::make_unique<engine::Display>(displayOptions);
    display->Install(*runtime);
    render = std::make_unique<engine::RenderSystem>(display->Frame());
    render->Install(*runtime);
    avg::RegisterGameScenes(*runtime);
    ASSERT_TRUE(runtime->LoadScene("Main"));
    for (int i = 0; i < 30 * 120 && CurrentProcess() != kTitle; ++i) runtime->RunFrames(1);
    ASSERT_EQ(CurrentProcess(), kTitle) << "the start-up road reaches the title";
    runtime->RunFrames(30);
  }
};

TEST_F(SampleRoutesTest, EveryRouteEndsBackAtTheTitleWithItsEndingFlagUnderTheForcedSkip) {
  const Route routes[] = {
      {"wait in the archive", {2}, false, "ending_archive", {"Ending: The Empty List"}, {"Halfway."}},
      {"across, trusting the water", {0, 0}, false, "ending_far_shore",
       {"Sit in the middle, stranger, and keep your hands off the rope.", "Ending: The Far Shore",
        "Thank you both. You never asked my name. That was kind, in its way."},
       {"You hold the lantern the way my mother did."}},
      {"across, trusting the tables", {0, 1}, true, "ending_turned_back",
       {"Ending: Back by the Tables", "You hold the lantern the way my mother did."}, {}},
      {"the name asked first", {1, 0}, false, "ending_far_shore",
       {"Sit in the middle, Vosh, and keep your hands off the rope.",
        "Thank you, Zub. Keep the page with my name on it. Someone should."},
       {"Sit in the middle, stranger"}},
  };

  StartToTheTitle();
  if (HasFatalFailure()) return;
  {
    avg::IProcessTransfer* transfers = avg::IProcessTransfer::Current();
    avg::GameSystemManager* systems = avg::GameEntry::GameSystem();
    avg::GameDataSystem* data = avg::GameEntry::GameDataManager();
    ASSERT_NE(transfers, nullptr);
    ASSERT_NE(systems, nullptr);
    ASSERT_NE(data, nullptr);
    avg::TalkSystem* talk = systems->TalkSystem();
    avg::AVGSpeedModeSystem* modes = systems->AVGSpeedModeSystem();
    avg::MenuSetSystem* menus = systems->MenuSetSystem();
    avg::GameMenuSetting* settings = data->GetgameMenuSetting();
    ASSERT_TRUE(talk && modes && menus && settings);
    settings->isForce = true;
    settings->isPauseByForceMode = false;

    std::set<std::string> endedBefore;
    std::vector<int> firstAnswersBefore;
    for (const Route& route : routes) {
      SCOPED_TRACE(route.name);
      settings->isFeelingEffectShow = route.affection;
      transfers->HomeTransferToDungeonByNew("1.lua", "start");
      bool entered = false;
      for (int i = 0; i < 30 * 60 && !(entered = CurrentProcess() == kStory && talk->TalkIndex() >= 0); ++i)
        runtime->RunFrames(1);
      ASSERT_TRUE(entered) << "the story's first line is shown";
      modes->ChangeSpeedMode();
      ASSERT_EQ(modes->CurSpeedMode(), avg::ENUM_SPEEDMODE::SpeedForce);

      std::set<std::string> shown;
      std::size_t choice = 0;
      bool home = false;
      for (int i = 0; i < 30 * 240 && !home; ++i) {
        runtime->RunFrames(1);
        shown.insert(talk->LastPage().Content);
        // The name route's side scene on the older driver takes taps of its
        // own: its words, then the first answer of each of its choices.
        if (avg::AVGStage::instance && i % 10 == 0) TapOlderScene(*avg::AVGStage::instance);
        avg::UIMenuSet* form = menus->Form();
        if (menus->IsFormOpen() && !menus->IsClickLocked() && form && form->isActive() && form->ShownCount() > 0) {
          ASSERT_LT(choice, route.answers.size()) << "an unexpected choice";
          EXPECT_EQ(modes->CurSpeedMode(), avg::ENUM_SPEEDMODE::Normal) << "the skip is held at the choice";
          if (choice == 0) {
            // The answers chosen in the plays before are marked.
            for (int a = 0; a < 3; ++a) {
              bool before = false;
              for (int b : firstAnswersBefore) before = before || b == a;
              EXPECT_EQ(menus->LastPage().Selected(a), before) << "answer " << a;
              EXPECT_EQ(form->AnswerColor(a), before ? avg::UIMenuSet::kSeenColor : avg::UIMenuSet::kNewColor);
            }
          }
          form->OnAnswer(route.answers[choice++]);
        }
        home = choice == route.answers.size() && CurrentProcess() == kTitle;
      }
      ASSERT_TRUE(home) << "the route ends back at the title (no hang); choices made: " << choice;
      EXPECT_EQ(modes->CurSpeedMode(), avg::ENUM_SPEEDMODE::Normal) << "the return to the title stops the skip";
      EXPECT_EQ(data->GetMainDataFlag(route.ending), 1);
      EXPECT_EQ(data->GetMainDataFlag("crossed"), route.answers.front() == 2 && endedBefore.empty() ? -1 : 1);
      for (const Route& later : routes)
        if (!endedBefore.contains(later.ending) && std::string(later.ending) != route.ending)
          EXPECT_EQ(data->GetMainDataFlag(later.ending), -1) << later.ending << " is not reached yet";
      for (const std::string& line : route.lines) {
        bool found = false;
        for (const std::string& s : shown) found = found || s.find(line) != std::string::npos;
        EXPECT_TRUE(found) << line;
      }
      for (const std::string& line : route.notLines)
        for (const std::string& s : shown) EXPECT_EQ(s.find(line), std::string::npos) << line;
      endedBefore.insert(route.ending);
      firstAnswersBefore.push_back(route.answers.front());
      runtime->RunFrames(30);
    }
    // Each choice of each play counted once: the first choice's three
    // answers and the second's two.
    const std::vector<std::string>& keys = data->MainDataMgr()->Data().SelectionStateList;
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << "no key twice";
    for (const char* key : {"1_jetty_6_0", "1_jetty_6_1", "1_jetty_6_2"})
      EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    EXPECT_EQ(log->Count("ends reported for a batch"), 0);
    EXPECT_EQ(log->Count("back to the title"), 0) << "no transfer failed";
  }
}

// Answers that lead nowhere: a script that does not exist, a function that
// does not exist. The jump fails with its reason in the log and the game
// comes back to the title instead of hanging.
TEST_F(SampleRoutesTest, AnAnswerLeadingNowhereIsLoggedAndTheGameComesBackToTheTitle) {
  testsupport::WriteFile(root + "/packed/Lua/AVG/Story/bad.lua.bytes", R"(branch = branch or {}
function branch.bad()
  Helper.ExecAction('TalkUIControAction', 'control:1')
  Helper.Batch()
  Helper.ShowText('Zub', 'Where to?')
  Helper.CreateSelectFunctionAction({ 'Into a script that is not there', 'To a function that is not there' }, {},
    { funcs = { 'branch.anywhere', 'branch.nowhere' }, files = { 'nosuchscript', 'bad' } })
  Helper.Batch()
  Helper.EndFunction()
end
)");
  StartToTheTitle();
  if (HasFatalFailure()) return;
  avg::IProcessTransfer* transfers = avg::IProcessTransfer::Current();
  avg::MenuSetSystem* menus = avg::GameEntry::GameSystem()->MenuSetSystem();
  ASSERT_TRUE(transfers && menus);
  struct Case {
    int answer;
    const char* logged;
  };
  const Case cases[] = {{0, "nosuchscript"}, {1, "branch.nowhere"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    log->lines.clear();
    transfers->HomeTransferToDungeonByNew("bad.lua", "branch.bad");
    bool asked = false;
    for (int i = 0; i < 30 * 60 && !asked; ++i) {
      runtime->RunFrames(1);
      avg::UIMenuSet* form = menus->Form();
      asked = menus->IsFormOpen() && form && form->isActive();
      // The question is shown whole; nothing to tap before the answers.
    }
    ASSERT_TRUE(asked);
    menus->Form()->OnAnswer(c.answer);
    bool home = false;
    for (int i = 0; i < 30 * 60 && !home; ++i) {
      runtime->RunFrames(1);
      home = CurrentProcess() == kTitle;
    }
    EXPECT_TRUE(home) << "no hang";
    int named = 0;
    for (const auto& line : log->lines)
      named += line.kind == engine::LogKind::Error && line.text.find(c.logged) != std::string::npos;
    EXPECT_GE(named, 1) << "an error names where it could not go";
    runtime->RunFrames(30);
  }
}

}  // namespace
}  // namespace choicetest
