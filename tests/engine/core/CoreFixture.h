/*
 * Gives the core tests a runtime and a way to see which component hooks ran and in what order. A
 * Recorder notes each hook in a Journal that the test holds, and the test steps the runtime with
 * Frame and then counts or locates the lines.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace coretest {

// Records hook calls as "<tag>.<hook>" into a shared journal.
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  // Matches whole lines, so "child.Start" does not count other tags or hooks.
  int Count(const std::string& s) const {
    int n = 0;
    for (auto& l : lines) n += l == s;
    return n;
  }
  // Gives the first match, or -1 if the line was never noted.
  int IndexOf(const std::string& s) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == s) return static_cast<int>(i);
    return -1;
  }
};

class Recorder : public engine::Component {
 public:
  Recorder() = default;
  Recorder(Journal* j, std::string tag) : journal(j), tag(std::move(tag)) {}
  // Not owned, and may be null, in which case nothing is noted. Copies made by Instantiate keep
  // the pointer and the tag, so they write to the same journal.
  Journal* journal = nullptr;
  std::string tag;
  int updates = 0;
  bool throwInUpdate = false;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
    // Throws after the call was counted and noted, so a failed update still shows.
    if (throwInUpdate) throw std::runtime_error("boom in " + tag);
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  void Note(const char* hook) {
    if (journal) journal->Add(tag + "." + hook);
  }
};

class CoreTest : public ::testing::Test {
 protected:
  Journal journal;  // declared first: hooks write to it while the runtime tears down
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  void Frame(int n = 1) { rt->RunFrames(n); }
};

}  // namespace coretest
