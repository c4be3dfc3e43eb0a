#pragma once
// Stand-ins for the transfer tests: the replayed stage and sound commands
// (registered by class name, each noting its class and argument text),
// story commands and numbered dialogue lines that complete and report as
// soon as they run, a story-script host made of plain functions, and a
// short description of a task list to compare against.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/story/runner/AVGActionManager.h"
#include "src/story/runner/ActionBase.h"
#include "src/story/runner/ActionFactory.h"
#include "src/story/runner/BatchAction.h"
#include "src/story/commands/PreLoadAssetBundleAction.h"
#include "src/story/talk/TalkAction.h"
#include "tests/support/FakeScriptHost.h"

namespace transfertest {

using Strings = std::vector<std::string>;

// Every class a saved stage command can be replayed by.
inline const Strings kReplayClasses = {
    "PlaySoundAction",   "TweenAction",        "EffectAction",   "FlagEffectAction",      "ShowRoleExtAction",
    "CutInShowAction",   "PlayVoiceAction",    "TalkTypeAction", "ImageCreateAction",     "BGCreateAction",
    "TalkUIControAction", "TalkAction",        "AdjustLayerAction", "SetDisplayColorAction", "TalkPosAction",
    "TextCenterAction",  "MainCameraRecordAction",
};

// A replayed command: "Class(text)".
class Replayed : public avg::ActionBase {
 public:
  Replayed(std::string cls, std::string_view text, Strings* played)
      : m_cls(std::move(cls)), m_text(text), m_played(played) {}
  void Do() override {
    if (m_played) m_played->push_back(Name());
    state = avg::ActionState::Complete;
    ReportEnd();
  }
  std::string Name() const { return m_cls + "(" + m_text + ")"; }

 private:
  std::string m_cls;
  std::string m_text;
  Strings* m_played;
};

inline void RegisterReplayDoubles(avg::ActionFactory& factory, Strings* played) {
  for (const std::string& cls : kReplayClasses)
    factory.Register(cls, [cls, played](std::string_view text) -> std::unique_ptr<avg::ActionBase> {
      return std::make_unique<Replayed>(cls, text, played);
    });
}

// A story command of the function (a batch member).
class Cmd : public avg::ActionBase {
 public:
  explicit Cmd(std::string name, Strings* played = nullptr) : m_name(std::move(name)), m_played(played) {}
  void Do() override {
    if (m_played) m_played->push_back(m_name);
    state = avg::ActionState::Complete;
    ReportEnd();
  }
  const std::string& Name() const { return m_name; }

 private:
  std::string m_name;
  Strings* m_played;
};

// A dialogue line: numbered by the story module like every line, done as
// soon as it runs.
class Line : public avg::TalkAction {
 public:
  explicit Line(std::string name, Strings* played = nullptr)
      : avg::TalkAction("name:A content:" + name), m_name(std::move(name)), m_played(played) {}
  void Do() override {
    if (m_played) m_played->push_back(m_name);
    state = avg::ActionState::Complete;
    ReportEnd();
  }
  const std::string& Name() const { return m_name; }

 private:
  std::string m_name;
  Strings* m_played;
};

// A glossary word registered for the next line, put straight into the list
// (no batch counts it): "W<word>", with a star once told that the line it
// prepares is a resumed one.
class Word : public avg::ActionBase {
 public:
  explicit Word(std::string name, Strings* played = nullptr) : m_name(std::move(name)), m_played(played) {}
  void Do() override {
    if (m_played) m_played->push_back(Name());
    state = avg::ActionState::Complete;
  }
  bool PreparesNextLine() const override { return true; }
  void ResumesLine() override { m_resumed = true; }
  std::string Name() const { return m_name + (m_resumed ? "*" : ""); }

 private:
  std::string m_name;
  Strings* m_played;
  bool m_resumed = false;
};

inline std::string Describe(const avg::ActionBase* action) {
  if (!action) return "null";
  if (auto* r = dynamic_cast<const Replayed*>(action)) return r->Name();
  if (auto* l = dynamic_cast<const Line*>(action)) return l->Name();
  if (auto* c = dynamic_cast<const Cmd*>(action)) return c->Name();
  if (auto* w = dynamic_cast<const Word*>(action)) return w->Name();
  if (auto* b = dynamic_cast<const avg::BatchAction*>(action)) {
    std::string text = "Batch[";
    for (std::size_t i = 0; i < b->Members().size(); ++i) text += (i ? " " : "") + Describe(b->Members()[i]);
    return text + "]";
  }
  if (dynamic_cast<const avg::PreLoadAssetBundleAction*>(action)) return "Preload";
  return action->ClassName();
}

inline Strings Describe(const avg::AVGActionManager::TaskList& list) {
  Strings out;
  for (const auto& action : list) out.push_back(Describe(action.get()));
  return out;
}

using testsupport::FakeScriptHost;

}  // namespace transfertest
