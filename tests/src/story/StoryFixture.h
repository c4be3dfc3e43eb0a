#pragma once
// Plain story objects for the story tests: a batch system, a story module
// that queues into it, and a probe command that notes its life-cycle calls
// in a shared trace. A frame is one explicit step of the module with the
// fixed headless frame time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "src/core/GameFrameEntry.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/ActionBase.h"
#include "src/story/runner/BatchAction.h"
#include "src/story/runner/BatchSystem.h"
#include "tests/support/FakeScriptHost.h"
#include "tests/support/TestSupport.h"

namespace storytest {

using Strings = std::vector<std::string>;
constexpr float kFrame = 1.0f / 30;

// How a probe behaves when it runs.
struct ProbeMode {
  bool completeInDo = true;  // else it stays Running until Finish()
  bool reportInDo = true;    // else it reports on Report()
  bool needsLoading = false;  // NotLoading first; Prepare completes the loading
  bool batchMember = true;
};

class Probe : public avg::ActionBase {
 public:
  Probe(std::string name, Strings* trace, ProbeMode mode = {}) : name_(std::move(name)), trace_(trace), mode_(mode) {
    if (mode_.needsLoading) ActionLoadingState = avg::LoadingState::NotLoading;
  }
  void PreLoad() override { Note("PreLoad"); }
  void Prepare() override {
    Note("Prepare");
    ActionLoadingState = avg::LoadingState::Complete;
  }
  void Do() override {
    Note("Do");
    if (onDo) onDo(*this);
    if (mode_.completeInDo) state = avg::ActionState::Complete;
    else if (state == avg::ActionState::NotStart) state = avg::ActionState::Running;
    if (mode_.reportInDo) ReportEnd();
  }
  void Update(float) override { Note("Update"); }
  void End() override {
    Note("End");
    if (onEnd) onEnd(*this);
  }
  bool IsBatchMember() const override { return mode_.batchMember; }

  void Finish() { state = avg::ActionState::Complete; }
  void Report() { ReportEnd(); }

  std::function<void(Probe&)> onDo;
  std::function<void(Probe&)> onEnd;

 private:
  void Note(const char* what) {
    if (trace_) trace_->push_back(name_ + "." + what);
  }
  std::string name_;
  Strings* trace_;
  ProbeMode mode_;
};

using testsupport::FakeScriptHost;

// The story module is the module frame's, as in the game (so commands that
// look for the running story module find it); the batch system is handed in.
class StoryTest : public ::testing::Test {
 protected:
  avg::BatchSystem batches;
  avg::AVGModule& module = *avg::GameFrameEntry::GetModule<avg::AVGModule>();
  FakeScriptHost host;
  Strings trace;
  std::unique_ptr<testsupport::LogCapture> log = std::make_unique<testsupport::LogCapture>();

  void SetUp() override {
    module.SetBatchSystem(&batches);
    module.SetScriptHost(&host);
    module.FeelingEffectsShownHook() = [this] { return feelingEffects; };
  }
  void TearDown() override { avg::GameFrameEntry::OnDispose(); }

  // A fresh task list, unpaused.
  avg::AVGActionManager& NewList() {
    module.CallLuaFunc("none", false);
    module.StartAction();
    return *module.CurAM();
  }
  Probe* Queue(const std::string& name, ProbeMode mode = {}) {
    auto probe = std::make_unique<Probe>(name, &trace, mode);
    Probe* raw = probe.get();
    module.AddAction(std::move(probe));
    return raw;
  }
  Probe* Straight(const std::string& name, ProbeMode mode = {}) {
    return static_cast<Probe*>(module.AddActionByTrim(std::make_unique<Probe>(name, &trace, mode)));
  }
  // What a script's batch close does: the members, then the closing command.
  avg::BatchAction* CloseBatch() {
    return static_cast<avg::BatchAction*>(module.AddActionByTrim(std::make_unique<avg::BatchAction>(&module)));
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) module.Update(kFrame, kFrame);
  }
  // Frames until `done` holds; the frames stepped (at most `max`).
  int FramesUntil(const std::function<bool()>& done, int max = 100) {
    int n = 0;
    while (!done() && n < max) {
      Frames();
      ++n;
    }
    return n;
  }
  int Position() const { return module.CurAM()->Position(); }

  bool feelingEffects = true;
};

}  // namespace storytest
