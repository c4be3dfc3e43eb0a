/*
 * Registers fake processes with a ProcessManager and checks which one is current, how often each
 * is entered and updated, and what data passes between them. Processes are keyed by their type
 * number. On a change, what the old process returns from OnDispose becomes the argument of the new
 * one's OnEnter. The last test reaches the manager as a frame module through its interface.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "src/core/GameFrameEntry.h"
#include "src/core/IProcessManager.h"
#include "src/core/ProcessManager.h"

namespace avg {
namespace {

class FakeProcess : public IProcess {
 public:
  explicit FakeProcess(int type) : type(type) {}
  void OnEnter(std::any userData) override {
    ++enters;
    data = std::move(userData);
  }
  // Hands the data out and leaves this process empty, so the data moves on to the next process
  // instead of being shared.
  std::any OnDispose() override { return std::exchange(data, {}); }
  void OnUpdate(float, float) override { ++updates; }
  bool IsAutoDestroy() const override { return false; }
  int ProcessType() const override { return type; }
  const std::any& UserData() const override { return data; }
  int type;
  int enters = 0, updates = 0;
  std::any data;
};

TEST(ProcessManagerTest, RegistrationMisuseThrows) {
  ProcessManager manager;
  FakeProcess logo(1), again(1);
  try {
    manager.AddProcess(nullptr);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "ProcessManager AddProcess error. process==null");
  }
  // The null attempt above left the manager usable. The second process below is a different
  // object, but its type 1 is already taken.
  manager.AddProcess(&logo);
  try {
    manager.AddProcess(&again);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "ProcessManager AddProcess error. processType=1 exist.");
  }
}

TEST(ProcessManagerTest, RunEntersTheFirstWithNoDataAndUpdatesOnlyIt) {
  ProcessManager manager;
  manager.Run();  // nothing registered: nothing happens
  EXPECT_EQ(manager.CurrentProcess(), nullptr);
  FakeProcess logo(1), preload(2);
  manager.AddProcess(&logo);
  manager.AddProcess(&preload);
  manager.Run();
  EXPECT_EQ(logo.enters, 1);
  // The first process has no predecessor, so it is entered with an empty std::any.
  EXPECT_FALSE(logo.data.has_value());
  manager.Update(0.1f, 0.1f);
  EXPECT_EQ(logo.updates, 1);
  EXPECT_EQ(preload.updates, 0);
  manager.OnDispose();
  EXPECT_EQ(manager.CurrentProcess(), nullptr);
}

// Holders see the module only through its interface: found by it, driven by
// it, and reading null once the frame has disposed the module.
TEST(ProcessManagerTest, TheModuleIsFoundHeldAndDrivenThroughItsInterface) {
  // Modules are process-wide, so any left by an earlier test must go before the lookup can be
  // expected to find none.
  GameFrameEntry::OnDispose();
  EXPECT_EQ(GameFrameEntry::FindModule<IProcessManager>(), nullptr);
  ProcessManager* module = GameFrameEntry::GetModule<ProcessManager>();
  ModuleRef<IProcessManager> held = module;
  IProcessManager* manager = held.Get();
  // The later steps call through this pointer, so a mismatch ends the test here.
  ASSERT_EQ(manager, static_cast<IProcessManager*>(module));
  EXPECT_EQ(GameFrameEntry::FindModule<IProcessManager>(), manager);

  FakeProcess logo(1), preload(2);
  manager->AddProcess(&logo);
  manager->AddProcess(&preload);
  EXPECT_TRUE(manager->HasProgess(2));
  EXPECT_FALSE(manager->HasProgess(3));
  EXPECT_EQ(manager->CurrentProcess(), &logo) << "the first registered holds the current place before Run";
  manager->Run();
  // Placed straight into the running process, to be collected by its OnDispose during the change.
  logo.data = std::string("handed on");
  manager->ChangeProcess(2);
  EXPECT_EQ(manager->CurrentProcess(), &preload);
  EXPECT_EQ(manager->GetProcess(2), &preload);
  EXPECT_EQ(std::any_cast<std::string>(preload.data), "handed on");
  // The overload taking a process works like the one taking a type number. This is the second
  // entry for logo, after the one from Run.
  manager->ChangeProcess(static_cast<IProcess*>(&logo));
  EXPECT_EQ(logo.enters, 2);

  GameFrameEntry::OnDispose();
  // The ModuleRef noticed the disposal by itself: held was never reassigned.
  EXPECT_EQ(held.Get(), nullptr) << "a disposed module is not reached through a stale holder";
  EXPECT_EQ(GameFrameEntry::FindModule<IProcessManager>(), nullptr);
}

}  // namespace
}  // namespace avg
