/*
 * Lets the tests drive the story queue without Lua and read back what it did as plain text. A test
 * registers C++ functions with the host, starts the stage, and steps frames; the stage asks the
 * host for a script, whose function adds probes to the current queue. As the queue prepares, runs
 * and ends them, the probes write into one list of strings, which the helpers filter or count.
 * Scripts must be registered before the stage starts, and the runtime must be torn down while the
 * host and that list still exist.
 */
#pragma once
// A bare headless runtime with the scene "Game": an older stage with its two
// choice panels, a click mask, a script-object manager, and a script host
// whose story scripts and functions are C++ functions that queue probe
// commands into the current older queue.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/stage/objects/ObjectManager.h"
#include "src/stage/objects/OlderDriverHooks.h"
#include "src/state/Setting.h"
#include "src/story/mask/ClickMask.h"
#include "src/story/older/AVGStage.h"
#include "src/story/older/ActionManager.h"
#include "src/story/older/LoadAndSave.h"
#include "src/story/runner/IStoryScriptHost.h"
#include "tests/src/frame/FrameFixture.h"
#include "tests/support/TestSupport.h"

namespace oldertest {

using Strings = std::vector<std::string>;

// Notes "<name>.Prepare", "<name>.Do" and "<name>.End" in a shared trace.
class Probe : public avg::ActionBase {
 public:
  // With waits set, the probe stays Running after Do until Finish is called, which lets a test
  // hold the queue at this command. Otherwise Do completes it at once.
  Probe(std::string name, Strings* trace, bool waits = false) : name_(std::move(name)), trace_(trace), waits_(waits) {}
  void Prepare() override { Note("Prepare"); }
  void Do() override {
    Note("Do");
    state = waits_ ? avg::ActionState::Running : avg::ActionState::Complete;
  }
  void End() override { Note("End"); }
  void Finish() { state = avg::ActionState::Complete; }
  const std::string& Name() const { return name_; }

 private:
  void Note(const char* what) { trace_->push_back(name_ + "." + what); }
  std::string name_;
  // Not owned: the list must outlive the probe.
  Strings* trace_;
  bool waits_;
};

// Answers the story's script calls from maps that a test fills. A name that is not in them is
// reported as false, which is how the tests play a missing script or function.
class ScriptHost : public avg::IStoryScriptHost {
 public:
  std::map<std::string, std::function<void()>> scripts;    // "AVG/Story/<name>"
  std::map<std::string, std::function<void()>> functions;  // "f" or "table.f"
  std::vector<std::string> tables;
  Strings ran;

  bool RunScript(const std::string& moduleName) override {
    // Noted before the lookup, so requests for missing scripts are listed too.
    ran.push_back(moduleName);
    auto it = scripts.find(moduleName);
    if (it == scripts.end()) return false;
    it->second();
    return true;
  }
  bool HasScript(const std::string& moduleName) override { return scripts.count(moduleName) > 0; }
  bool HasTable(std::string_view name) override {
    for (const auto& t : tables)
      if (t == name) return true;
    return false;
  }
  bool CallFunction(std::string_view table, std::string_view func, std::span<const engine::LuaValue>) override {
    // Table "tbl" and function "go" give the key "tbl.go"; with no table the key is the bare
    // function name. The call's arguments are ignored.
    const std::string key = table.empty() ? std::string(func) : std::string(table) + "." + std::string(func);
    auto it = functions.find(key);
    if (it == functions.end()) return false;
    it->second();
    return true;
  }
};

class OlderTest : public frametest::DataFolderTest {
 protected:
  std::unique_ptr<engine::Runtime> rt;
  ScriptHost host;
  Strings trace;
  std::unique_ptr<testsupport::LogCapture> log;
  avg::AVGStage* stage = nullptr;
  avg::ObjectManager* objects = nullptr;
  avg::ClickMask* mask = nullptr;

  void SetUp() override {
    DataFolderTest::SetUp();
    if (HasFatalFailure()) return;
    // Settings and the older driver keep state outside this fixture, so both are reset here and
    // again in TearDown to keep one test from affecting the next.
    avg::Setting::Reset();
    avg::ResetOlderDriver();
    rt = std::make_unique<engine::Runtime>();
    rt->CreateScene("Game");
    // The stage keeps using this pointer to the fixture's own host, so TearDown takes it back only
    // after the runtime is gone.
    avg::AVGStage::SetScriptHost(&host);
    avg::AVGStage::developmentKeys = false;
    log = std::make_unique<testsupport::LogCapture>();

    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->MakeRect();
    engine::GameObject* objs = engine::GameObject::Create("Objects", canvas);
    objs->MakeRect();
    objects = objs->AddComponent<avg::ObjectManager>();
    engine::GameObject* maskObj = engine::GameObject::Create("ClickMask", canvas);
    maskObj->MakeRect();
    maskObj->AddComponent<engine::Image>();
    mask = maskObj->AddComponent<avg::ClickMask>();
  }

  void TearDown() override {
    log.reset();
    // Destroyed by hand, because queued probes point to the trace and the stage uses the host, and
    // as later members both would otherwise be destroyed before the runtime.
    rt.reset();
    avg::AVGStage::SetScriptHost(nullptr);
    avg::ResetOlderDriver();
    avg::Setting::Reset();
    DataFolderTest::TearDown();
  }

  // A choice panel "<dialog>/<group>/<temp>" under the stage, the template
  // a button with a label, inactive.
  static void AddPanel(engine::GameObject* stageObj, const char* dialog, const char* group, const char* temp) {
    engine::GameObject* d = engine::GameObject::Create(dialog, stageObj);
    d->MakeRect();
    d->SetActive(false);
    engine::GameObject* g = engine::GameObject::Create(group, d);
    g->MakeRect();
    engine::GameObject* t = engine::GameObject::Create(temp, g);
    t->MakeRect();
    t->AddComponent<engine::Image>();
    t->AddComponent<engine::Button>();
    engine::GameObject* label = engine::GameObject::Create("Label", t);
    label->MakeRect();
    label->AddComponent<engine::Text>();
    // Being inactive, the template is not counted by Buttons, which looks for active children.
    t->SetActive(false);
  }

  // The stage starts (its Start runs in the next frame).
  void StartStage() {
    engine::GameObject* stageObj = engine::GameObject::Create("Stage");
    stageObj->MakeRect();
    AddPanel(stageObj, "SelectDialog", "SelectGroup", "SelectButtontemp");
    AddPanel(stageObj, "SelectFunctionDialog", "SelectFunctionGroup", "SelectButtonFuncTemp");
    // The panels are built first, so they are already in place when the stage component is added
    // and started.
    stage = stageObj->AddComponent<avg::AVGStage>();
    rt->RunFrames(1);
  }

  // The queue owns the probe, so the returned pointer is good only while the command is still
  // queued. Without a current queue nothing is added and the result is null.
  Probe* Queue(const std::string& name, bool waits = false) {
    if (!avg::ActionManager::instance) return nullptr;
    return static_cast<Probe*>(avg::ActionManager::instance->AddAction(std::make_unique<Probe>(name, &trace, waits)));
  }
  // A script that queues the named probes.
  void Script(const std::string& name, Strings probes) {
    // The names are copied into the function, because it runs later, after Script has returned.
    host.scripts["AVG/Story/" + name] = [this, probes] {
      for (const auto& p : probes) Queue(p);
    };
  }
  void Frames(int n) { rt->RunFrames(n); }
  // The trace entries that end in ".Do", without the suffix.
  Strings Done() const {
    Strings out;
    // "a.Do" gives "a"; entries for Prepare and End are passed over, so the result is the order in
    // which commands ran.
    for (const auto& t : trace)
      if (t.size() > 3 && t.ends_with(".Do")) out.push_back(t.substr(0, t.size() - 3));
    return out;
  }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(trace.begin(), trace.end(), entry)); }
  // The active plain buttons.
  std::vector<engine::GameObject*> Buttons(const char* group = "SelectGroup") const {
    std::vector<engine::GameObject*> out;
    // A group that is not found gives an empty list. Only a button's own active flag counts, so
    // buttons under a closed dialog are listed too.
    engine::GameObject* g = stage->Owner().FindDeep(group);
    for (std::size_t i = 0; g && i < g->ChildCount(); ++i)
      if (g->Child(i)->ActiveSelf()) out.push_back(g->Child(i));
    return out;
  }
};

}  // namespace oldertest
