// The partner-selection scene on a bare runtime: the tap counter and the
// confirm rules of its panels, the completion marks, the bobbing pointer
// that returns to its start, the partner ids that start a transfer script
// and those that do nothing, and the two mask sweeps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "src/extras/partner/ConfirmSelectPlayerAnim.h"
#include "src/extras/partner/SelectPlayerButtonUI.h"
#include "src/extras/partner/SelectPlayerMannager.h"
#include "src/extras/partner/SelectPlayerUIMannager.h"
#include "src/extras/partner/ShowSelectPartnerUI.h"
#include "tests/src/older/OlderFixture.h"

namespace oldertest {
namespace {

using avg::ConfirmSelectPlayerAnim;
using avg::SelectPlayerButtonUI;
using avg::SelectPlayerMannager;
using avg::SelectPlayerUIMannager;
using avg::ShowSelectPartnerUI;

// A null parent makes an object that stands on its own, as the scene's root and the pointer do.
engine::GameObject* RectChild(const char* name, engine::GameObject* parent) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  o->MakeRect();
  return o;
}

// Two panels (partner ids 1 and 2, each with a selected look) under one
// manager, and a confirm window whose parts start at scale 0.
class PartnerTest : public OlderTest {
 protected:
  engine::GameObject* root = nullptr;
  engine::GameObject* roles = nullptr;
  // Stays null unless Build is called with the sweep.
  engine::GameObject* mask = nullptr;
  SelectPlayerMannager* manager = nullptr;
  // Index i holds the panel of partner id i + 1, and looks runs in step with it.
  SelectPlayerUIMannager* panels[2] = {};
  engine::GameObject* looks[2] = {};
  ConfirmSelectPlayerAnim* window = nullptr;
  engine::GameObject* question = nullptr;
  engine::Image* backdrop = nullptr;

  // Builds the scene by hand in the order its references need: the confirm window first, then the
  // panels that point at it, then the manager that lists the panels. It can be called again in one
  // test once the previous root has been destroyed.
  void Build(bool withSweep = false) {
    root = RectChild("SelectPartner", nullptr);
    roles = RectChild("Roles", root);
    engine::GameObject* win = RectChild("ConfirmWindow", roles);
    engine::GameObject* bg = RectChild("BGMasking", win);
    backdrop = bg->AddComponent<engine::Image>();
    backdrop->SetColor({0, 0, 0, 0});
    bg->SetActive(false);
    question = RectChild("Question", win);
    engine::GameObject* confirm = RectChild("Confirm", win);
    confirm->AddComponent<engine::Image>();
    confirm->AddComponent<engine::Button>();
    engine::GameObject* cancel = RectChild("Cancel", win);
    cancel->AddComponent<engine::Image>();
    cancel->AddComponent<engine::Button>();
    for (engine::GameObject* o : {question, confirm, cancel}) o->SetLocalScale({0, 0, 0});
    window = win->AddComponent<ConfirmSelectPlayerAnim>();
    window->Speed = 0.3f;
    window->Text = question;
    window->Confirm = confirm;
    window->Cancel = cancel;
    window->BGMasking = backdrop;
    // Called here by hand, after the fields above have been filled in.
    window->Awake();

    for (int i = 0; i < 2; ++i) {
      engine::GameObject* p = RectChild(i == 0 ? "PanelA" : "PanelB", roles);
      p->AddComponent<engine::Image>();
      p->AddComponent<engine::Button>();
      looks[i] = RectChild("Selected", p);
      looks[i]->SetActive(false);
      panels[i] = p->AddComponent<SelectPlayerUIMannager>();
      panels[i]->MrolrName = i + 1;
      panels[i]->SelectPlayer = looks[i];
      panels[i]->CsPlayerAnim = window;
    }
    // A second pass, because each panel points at the other one and at its look, and both have to
    // exist by then. 1 - i turns 0 into 1 and 1 into 0.
    for (int i = 0; i < 2; ++i) {
      panels[i]->UnselectedPlayerone = looks[1 - i];
      panels[i]->UnselectedPlone = panels[1 - i];
    }
    if (withSweep) {
      mask = RectChild("Mask", root);
      mask->AddComponent<engine::RawImage>();
      // The panels start hidden, so that the sweep test can see the component switch them on.
      roles->SetActive(false);
      auto* show = root->AddComponent<ShowSelectPartnerUI>();
      show->rawImage = mask->GetComponent<engine::RawImage>();
      show->mRoleUI = roles;
    }
    manager = root->AddComponent<SelectPlayerMannager>();
    manager->ActivePlayerUI = {panels[0], panels[1]};
    // A script name sits at the partner's id minus one: index 0 serves partner 1. The other
    // entries keep what the manager gives them.
    manager->transferScripts[0] = "partner_garv";
    manager->transferScripts[1] = "partner_vosh";
    Frames(1);
  }

  ShowSelectPartnerUI* Show() const { return root->GetComponent<ShowSelectPartnerUI>(); }
  // True while any tween runs on the question, closing as well as opening, so it tells of an
  // opening only when read straight after a tap.
  bool WindowOpening() const { return engine::TweenManager::IsPlaying(question); }
};

// Each case taps panels in order ('A', 'B'; 'a' = ActiveWhichOne(0)) and
// then reads the counters, the selection and how often the window opened.
TEST_F(PartnerTest, TheTapCounterSelectsOnTheFirstTapAndOpensTheConfirmWindowOnTheSecond) {
  struct Case {
    const char* what;
    std::string taps;
    bool unlocked;
    int selectA, selectB;
    bool activeA, activeB;
    int partner;
    int windows;
  };
  // In "ABA" the tap on B sets A's count back to 0, so the last tap counts as a first one. In
  // "AAA" the second tap opens the window and resets the count, but the panel stays active, so the
  // third opens it again. A locked panel just goes on counting, up to 2 for two taps.
  const std::vector<Case> cases = {
      {"no tap", "", true, 0, 0, false, false, 0, 0},
      {"one tap selects", "A", true, 1, 0, true, false, 1, 0},
      {"a second tap confirms", "AA", true, 0, 0, true, false, 1, 1},
      {"the other panel takes the selection", "AB", true, 0, 1, false, true, 2, 0},
      {"back to the first: one tap again", "ABA", true, 1, 0, true, false, 1, 0},
      {"two taps on the second", "ABB", true, 0, 0, false, true, 2, 1},
      {"after a confirm the selected panel confirms at once", "AAA", true, 0, 0, true, false, 1, 2},
      {"selected from the manager: one tap confirms", "aA", true, 0, 0, true, false, 1, 1},
      {"locked: the window stays shut", "AA", false, 2, 0, true, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    for (SelectPlayerUIMannager* p : panels) p->UnLock = c.unlocked;
    int windows = 0;
    for (char tap : c.taps) {
      // The small letter selects through the manager without a click. The capitals go through the
      // panel's button, so the link from button to panel is tested too.
      if (tap == 'a')
        manager->ActiveWhichOne(0);
      else
        panels[tap == 'A' ? 0 : 1]->Owner().GetComponent<engine::Button>()->OnClick().Invoke();
      if (WindowOpening()) ++windows;
      // Twelve frames are 0.4 s, longer than the window's 0.3. Were a tween still running at the
      // next tap, that tap would be counted as opening the window again.
      Frames(12);  // the window's tweens end
    }
    EXPECT_EQ(panels[0]->Select, c.selectA);
    EXPECT_EQ(panels[1]->Select, c.selectB);
    EXPECT_EQ(panels[0]->Active, c.activeA);
    EXPECT_EQ(panels[1]->Active, c.activeB);
    EXPECT_EQ(manager->CurrentPartnerID, c.partner);
    EXPECT_EQ(windows, c.windows);
    // Without a tap the partner is 0, and 0 - 1 would index in front of the arrays.
    if (!c.taps.empty()) {
      const int selected = c.partner - 1;
      EXPECT_TRUE(looks[selected]->ActiveSelf()) << "the selected panel shows its look";
      EXPECT_FALSE(looks[1 - selected]->ActiveSelf()) << "the other panel's look is hidden";
    }
    // The next case builds a new tree with the same names, so this one goes at once rather than at
    // some later frame.
    engine::GameObject::DestroyImmediate(root);
  }
}

TEST_F(PartnerTest, TheConfirmWindowGrowsToTwiceItsSizeOverItsBackdropAndShrinksAway) {
  Build();
  window->UIWindowAnim();
  Frames(2);
  EXPECT_FALSE(backdrop->Owner().ActiveSelf()) << "the backdrop shows once its colour has arrived";
  Frames(10);
  EXPECT_TRUE(backdrop->Owner().ActiveSelf());
  EXPECT_NEAR(backdrop->GetColor().a, 160.0f / 255.0f, 1e-3);
  EXPECT_NEAR(question->LocalScale().x, 2, 1e-4);
  window->UIWindowAnimBegin();
  EXPECT_FALSE(backdrop->Owner().ActiveSelf()) << "closing lets taps through at once";
  Frames(12);
  EXPECT_NEAR(backdrop->GetColor().a, 0, 1e-3);
  EXPECT_NEAR(question->LocalScale().x, 0, 1e-4);
  // Closed while still opening: it turns back from where it got to.
  window->UIWindowAnim();
  // Four frames are about 0.13 s, so the opening is still under way. The twelve that follow
  // outlast what was left of it, so a scale of 0 also shows that the opening did not run on
  // against the closing.
  Frames(4);
  window->UIWindowAnimBegin();
  Frames(12);
  EXPECT_NEAR(question->LocalScale().x, 0, 1e-4);
}

// Partners 3, 6 and 8 read completion marks: 3 both, 6 and 8 the second.
TEST_F(PartnerTest, PartnersThreeSixAndEightShowTheirMarkWhenTheirStoryIsComplete) {
  struct Case {
    int partner;
    int first, second;
    bool marked;
  };
  // For partner 3 either mark alone is enough. For 6 and 8 the first mark alone does nothing, and
  // partners 5 and 1 show no mark even with both set.
  const std::vector<Case> cases = {
      {3, 0, 0, false}, {3, 1, 0, true}, {3, 0, 1, true}, {6, 1, 0, false}, {6, 0, 1, true},
      {8, 0, 1, true},  {8, 1, 0, false}, {5, 1, 1, false}, {1, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("partner " + std::to_string(c.partner) + " marks " + std::to_string(c.first) +
                 std::to_string(c.second));
    Build();
    // Both marks are written for each row because preferences outlive the destroyed tree. They are
    // set after Build's frame, so ActiveThisPlayer has to read them when it is called.
    engine::PlayerPrefs::SetInt(SelectPlayerUIMannager::kFirstStoryDone, c.first);
    engine::PlayerPrefs::SetInt(SelectPlayerUIMannager::kSecondStoryDone, c.second);
    engine::GameObject* mark = RectChild("Done", &panels[0]->Owner());
    mark->SetActive(false);
    panels[0]->Onclock = mark;
    // Panel 0 stands in for whichever partner the row names, so its id is overwritten after Build.
    panels[0]->MrolrName = c.partner;
    panels[0]->ActiveThisPlayer();
    EXPECT_EQ(mark->ActiveSelf(), c.marked);
    EXPECT_TRUE(panels[0]->UnLock);
    engine::GameObject::DestroyImmediate(root);
  }
}

TEST_F(PartnerTest, ThePointerBobsRightBackAndRightThenReturnsToItsStartWhenDisabled) {
  engine::GameObject* pointer = RectChild("Pointer", nullptr);
  pointer->SetLocalPosition({-200, 30, 0});
  auto* bob = pointer->AddComponent<SelectPlayerButtonUI>();
  // These are the component's own defaults, which the test does not set; the peaks at -185 and the
  // frame counts below rest on them.
  EXPECT_EQ(bob->Movedistance, 15);
  EXPECT_EQ(bob->Speed, 0.5f);
  Frames(1);
  EXPECT_EQ(bob->StartPos.x, -200);
  const auto x = [&] { return pointer->LocalPosition().x; };
  // Steps of half a second: +15, -15, +15, then it rests. The path has two
  // peaks at +15 with a trough back at the start between them.
  std::vector<float> path;
  // Three steps of half a second take 45 frames, so 70 reach well into the rest.
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    path.push_back(x());
  }
  int peaks = 0, troughs = 0;
  for (std::size_t i = 1; i + 1 < path.size(); ++i) {
    // Strict on the way in and loose on the way out, so a flat stretch counts once: in -186, -185,
    // -185, -185 just the first -185 is a peak. That is how the final rest adds the second peak.
    if (path[i] > path[i - 1] && path[i] >= path[i + 1]) {
      ++peaks;
      EXPECT_NEAR(path[i], -185, 0.5) << "frame " << i;
    }
    if (path[i] < path[i - 1] && path[i] <= path[i + 1]) {
      ++troughs;
      EXPECT_NEAR(path[i], -200, 0.5) << "frame " << i;
    }
  }
  EXPECT_EQ(peaks, 2) << "out, and out again where it rests";
  EXPECT_EQ(troughs, 1);
  EXPECT_NEAR(path.back(), -185, 0.5) << "three steps, then it rests";
  EXPECT_EQ(path[60], path.back());
  pointer->SetActive(false);
  EXPECT_EQ(x(), -200) << "disabled: back at the start";
  pointer->SetActive(true);
  Frames(8);
  EXPECT_GT(x(), -200) << "enabled again: it bobs again";
  pointer->SetActive(false);
  EXPECT_EQ(x(), -200) << "disabled mid-step: back at the start";
  // Putting the position back is not enough: a tween left alive would pull the pointer away again
  // in the frames below.
  EXPECT_FALSE(engine::TweenManager::IsPlaying(pointer));
  Frames(20);
  EXPECT_EQ(x(), -200) << "nothing moves it afterwards";
  EXPECT_EQ(pointer->LocalPosition().y, 30);
}

TEST_F(PartnerTest, PartnerIdsOneToTwelveStartTheirTransferScriptAndOthersDoNothing) {
  Script("testStory", {});
  StartStage();
  Build();
  struct Case {
    int id;
    std::string script;  // empty: nothing runs
  };
  // Partner 12 has no name set by Build and gets one made from its id. 0 and 13 lie just outside
  // the range at either end.
  const std::vector<Case> cases = {{1, "AVG/Story/partner_garv"}, {2, "AVG/Story/partner_vosh"},
                                   {12, "AVG/Story/partner_12"}, {0, ""}, {13, ""}, {-1, ""}, {100, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    host.ran.clear();
    // One entry is put on the call stack so that both outcomes can be seen: a valid id empties it,
    // an ignored one leaves it at 1.
    stage->traces.push_back(avg::ExecutionTrace(avg::CallScriptType::CallFile, "testStory", "", 2));
    manager->Enter(c.id);
    if (c.script.empty()) {
      EXPECT_TRUE(host.ran.empty());
      EXPECT_EQ(stage->Traces().size(), 1u) << "the call stack is left alone";
    } else {
      EXPECT_EQ(host.ran, Strings{c.script});
      EXPECT_TRUE(stage->Traces().empty()) << "the call stack starts afresh";
    }
    stage->traces.clear();
  }
  EXPECT_EQ(SelectPlayerMannager::instance, manager);
}

TEST_F(PartnerTest, WithoutARunningStageAPartnerIdSaysSoAndStartsNothing) {
  Build();
  // The id is a valid one, so the absent stage alone keeps the script from starting.
  manager->Enter(1);
  EXPECT_TRUE(host.ran.empty());
  EXPECT_EQ(log->Count("no older story stage runs"), 1);
}

TEST_F(PartnerTest, TheMaskSweepsInRevealsThePanelsAndSweepsOutOnceStartingThePartnersScript) {
  Script("testStory", {});
  Script("partner_vosh", {"vosh"});
  StartStage();
  Build(true);
  ShowSelectPartnerUI* show = Show();
  ASSERT_NE(show, nullptr);
  const auto x = [&] { return mask->LocalPosition().x; };
  EXPECT_LT(x(), -2500) << "starts off to the left (one frame of the sweep has run)";
  EXPECT_FALSE(roles->ActiveSelf());
  Frames(15);
  EXPECT_GT(x(), -2880);
  EXPECT_LT(x(), 960) << "mid-sweep";
  // With the frame run inside Build this makes 33, just past the first second, when the sweep in
  // has ended and the mask has been turned.
  Frames(17);
  EXPECT_TRUE(roles->ActiveSelf()) << "the panels appear under cover";
  EXPECT_EQ(mask->LocalEuler().z, 180) << "turned for the way out";
  Frames(32);
  EXPECT_NEAR(x(), 2880, 0.5) << "swept away to the right";

  // Selects partner 2 before the sweep out, which later starts that partner's script,
  // partner_vosh.
  panels[1]->OnTap();
  show->MoveMaskOut();
  EXPECT_FALSE(show->CanClick);
  EXPECT_EQ(mask->LocalEuler().z, 0);
  Frames(5);
  show->MoveMaskOut();  // a second confirm does not restart the sweep
  // A restarted sweep would have put the mask back at -2880, so being strictly beyond it shows
  // that the first one goes on.
  EXPECT_GT(x(), -2880);
  // The one entry is the script the stage was started with.
  EXPECT_TRUE(host.ran.size() == 1u) << "nothing runs before the screen is covered";
  Frames(28);
  EXPECT_EQ(host.ran.back(), "AVG/Story/partner_vosh");
  EXPECT_FALSE(roles->ActiveSelf()) << "the panels go under cover";
  // The sweep destroys root, so a Ref is taken beforehand: it reads as null afterwards, where the
  // plain pointer would dangle.
  engine::Ref<engine::GameObject> held(root);
  Frames(32);
  EXPECT_EQ(held.Get(), nullptr) << "the scene's object is gone after the sweep";
  // The list in host shows that the script was started; this waits until its command has been
  // carried out.
  EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return Count("vosh.Do") == 1; }, 10));
}

}  // namespace
}  // namespace oldertest
