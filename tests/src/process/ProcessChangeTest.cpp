/*
 * Checks how ProcessManager moves from one process to another: the current one is left, what its
 * OnDispose returns is passed to the next one's OnEnter, and a process marked auto-destroy drops
 * out of the list once left. The processes of a test write their entries, leavings and updates
 * into one shared list of strings, so a single comparison checks both what happened and in which
 * order. Processes are added first, then Run enters the first of them. A table of steps covers the
 * plain changes; separate tests cover lookup, a change made during an entry, and disposal.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "src/core/ProcessManager.h"

namespace avg {
namespace {

// A plain process that notes its entries, leavings and updates in one trace.
class TraceProcess : public IProcess {
 public:
  TraceProcess(int type, bool autoDestroy, std::vector<std::string>& trace)
      : type(type), autoDestroy(autoDestroy), trace(trace) {}
  void OnEnter(std::any userData) override {
    // Noted before the move on the next line, which would leave userData with nothing to describe.
    trace.push_back("enter " + std::to_string(type) + Describe(userData));
    data = std::move(userData);
  }
  std::any OnDispose() override {
    trace.push_back("leave " + std::to_string(type));
    // Hands the data over and leaves this process empty, so the same data is not passed on twice.
    return std::exchange(data, {});
  }
  void OnUpdate(float, float) override { trace.push_back("update " + std::to_string(type)); }
  bool IsAutoDestroy() const override { return autoDestroy; }
  int ProcessType() const override { return type; }
  const std::any& UserData() const override { return data; }
  static std::string Describe(const std::any& d) {
    if (!d.has_value()) return "";
    // The pointer form of any_cast gives null for another type instead of throwing, so other data
    // falls through to the general wording.
    if (auto* s = std::any_cast<std::string>(&d)) return " with " + *s;
    return " with something";
  }
  int type;
  bool autoDestroy;
  std::vector<std::string>& trace;
  std::any data;
};

enum class Op { Run, ChangeByType, ChangeByObject, ChangeNull, ChangeStranger, SetData, Update };

// type matters to the two changes by type or object and to SetData; the other operations ignore
// it. data is a std::string so that Describe recognises it once it sits in a std::any.
struct Step {
  Op op;
  int type = 0;
  std::string data = {};
};

TEST(ProcessChangeTest, ChangesLeaveTheCurrentAndHandItsDataToTheNext) {
  struct Case {
    std::string what;
    std::vector<Step> steps;
    std::vector<std::string> trace;
    int current;  // type of the current process afterwards, 0 for none
  };
  // Registered: 1 (auto-destroy), 2 (auto-destroy), 6, 7, 8.
  const std::vector<Case> cases = {
      {"run enters the first with no data", {{Op::Run}}, {"enter 1"}, 1},
      {"a change leaves, then enters", {{Op::Run}, {Op::ChangeByType, 2}}, {"enter 1", "leave 1", "enter 2"}, 2},
      {"changing to the current does nothing", {{Op::Run}, {Op::ChangeByType, 1}}, {"enter 1"}, 1},
      {"the data the old one returns reaches the next",
       {{Op::Run}, {Op::ChangeByType, 6}, {Op::SetData, 6, "record"}, {Op::ChangeByType, 8}},
       {"enter 1", "leave 1", "enter 6", "leave 6", "enter 8 with record"},
       8},
      {"an auto-destroy process is gone once left",
       {{Op::Run}, {Op::ChangeByType, 6}, {Op::ChangeByType, 1}, {Op::ChangeByType, 2}, {Op::ChangeByType, 2}},
       {"enter 1", "leave 1", "enter 6", "leave 6", "enter 2"},
       2},
      {"a process that is not kept for good can be entered again",
       {{Op::Run}, {Op::ChangeByType, 6}, {Op::ChangeByType, 7}, {Op::ChangeByType, 6}},
       {"enter 1", "leave 1", "enter 6", "leave 6", "enter 7", "leave 7", "enter 6"},
       6},
      {"unregistered types are ignored",
       {{Op::Run}, {Op::ChangeByType, 0}, {Op::ChangeByType, 3}, {Op::ChangeByType, 99}},
       {"enter 1"},
       1},
      {"a null process or one not in the list is ignored",
       {{Op::Run}, {Op::ChangeNull}, {Op::ChangeStranger}},
       {"enter 1"},
       1},
      {"a change by object works like one by type", {{Op::Run}, {Op::ChangeByObject, 7}}, {"enter 1", "leave 1", "enter 7"}, 7},
      {"before run the first holds the current position, so a change leaves it",
       {{Op::ChangeByType, 6}},
       {"leave 1", "enter 6"},
       6},
      {"only the current process is updated", {{Op::Run}, {Op::ChangeByType, 7}, {Op::Update}},
       {"enter 1", "leave 1", "enter 7", "update 7"},
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> trace;
    // Made anew for each row, since a change can drop a process from the manager and leave data
    // behind. The stranger is deliberately not added below.
    TraceProcess logo(1, true, trace), preload(2, true, trace), login(6, false, trace), back(7, false, trace),
        home(8, false, trace), stranger(10, false, trace);
    ProcessManager manager;
    for (TraceProcess* p : {&logo, &preload, &login, &back, &home}) manager.AddProcess(p);
    // Indexed by type number, with null at the numbers that have no process, so steps that use it
    // must name 1, 2, 6, 7 or 8.
    TraceProcess* byType[] = {nullptr, &logo, &preload, nullptr, nullptr, nullptr, &login, &back, &home};
    for (const Step& s : c.steps) {
      switch (s.op) {
        case Op::Run: manager.Run(); break;
        case Op::ChangeByType: manager.ChangeProcess(s.type); break;
        case Op::ChangeByObject: manager.ChangeProcess(byType[s.type]); break;
        case Op::ChangeNull: manager.ChangeProcess(static_cast<IProcess*>(nullptr)); break;
        case Op::ChangeStranger: manager.ChangeProcess(&stranger); break;
        // Written straight into the process, so the next one can receive it only through what
        // OnDispose returns.
        case Op::SetData: byType[s.type]->data = s.data; break;
        case Op::Update: manager.Update(0.1f, 0.1f); break;
      }
    }
    EXPECT_EQ(trace, c.trace);
    IProcess* current = manager.CurrentProcess();
    EXPECT_EQ(current ? current->ProcessType() : 0, c.current);
  }
}

TEST(ProcessChangeTest, LookUpSkipsEmptiedSlots) {
  std::vector<std::string> trace;
  TraceProcess logo(1, true, trace), login(6, false, trace);
  ProcessManager manager;
  EXPECT_FALSE(manager.HasProgess(1));
  manager.AddProcess(&logo);
  manager.AddProcess(&login);
  EXPECT_TRUE(manager.HasProgess(1));
  EXPECT_EQ(manager.GetProcess(6), &login);
  EXPECT_EQ(manager.GetProcess(3), nullptr);
  manager.Run();
  // Leaving process 1, which is auto-destroy, empties its slot while 6 stays in the list.
  manager.ChangeProcess(6);
  EXPECT_FALSE(manager.HasProgess(1));
  EXPECT_EQ(manager.GetProcess(1), nullptr);
  // A second process of type 1: the lookup has to pass over the emptied slot and reach this one.
  TraceProcess secondLogo(1, false, trace);
  manager.AddProcess(&secondLogo);  // the emptied slot no longer holds the type
  EXPECT_EQ(manager.GetProcess(1), &secondLogo);
}

TEST(ProcessChangeTest, AChangeInsideAnEntryRunsToItsEndBeforeTheCallerGoesOn) {
  std::vector<std::string> trace;
  ProcessManager manager;
  TraceProcess login(6, false, trace), home(8, false, trace);
  // TransferReturn's way: entering changes at once to the login.
  class Bounce : public TraceProcess {
   public:
    Bounce(std::vector<std::string>& t, ProcessManager& m) : TraceProcess(7, false, t), manager(m) {}
    void OnEnter(std::any userData) override {
      // The base notes the entry first, so "enter 7" stands in the trace before the "leave 7"
      // caused by the change below.
      TraceProcess::OnEnter(std::move(userData));
      manager.ChangeProcess(6);
    }
    ProcessManager& manager;
  } back(trace, manager);
  manager.AddProcess(&login);
  manager.AddProcess(&back);
  manager.AddProcess(&home);
  manager.Run();
  manager.ChangeProcess(6);  // current: nothing
  // Process 7 must already be the current one when its OnEnter runs. If 6 still were, the inner
  // change to 6 would count as a change to the current process and be ignored. The inner change
  // leaves 7 and enters 6 before this call returns, so "caller" comes last.
  manager.ChangeProcess(7);
  trace.push_back("caller");
  EXPECT_EQ(trace, (std::vector<std::string>{"enter 6", "leave 6", "enter 7", "leave 7", "enter 6", "caller"}));
  EXPECT_EQ(manager.CurrentProcess(), &login);
}

TEST(ProcessChangeTest, DisposingLeavesTheCurrentAndEmptiesTheList) {
  std::vector<std::string> trace;
  TraceProcess logo(1, true, trace), login(6, false, trace);
  ProcessManager manager;
  manager.AddProcess(&logo);
  manager.AddProcess(&login);
  manager.Run();
  manager.ChangeProcess(6);
  // Process 1 dropped out when it was left, so disposal leaves just the current 6, and "leave 1"
  // stands in the trace once.
  manager.OnDispose();
  EXPECT_EQ(trace, (std::vector<std::string>{"enter 1", "leave 1", "enter 6", "leave 6"}));
  EXPECT_EQ(manager.CurrentProcess(), nullptr);
  EXPECT_FALSE(manager.HasProgess(6));
  manager.Update(0.1f, 0.1f);  // nothing left to update
  EXPECT_EQ(trace.size(), 4u);
}

}  // namespace
}  // namespace avg
