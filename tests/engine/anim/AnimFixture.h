#pragma once
// Controllers written as JSON in the tests, a runtime stepped at 1/30 s, and
// a component that writes down the clip events it receives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/AnimatorControllerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"

namespace animtest {

inline constexpr float kFrame = 1.0f / 30;

// Receives the clip events "OnPing" (no argument), "OnHit" (text) and
// "OnCount" (whole number) into one journal.
class EventSink : public engine::Component {
 public:
  static inline std::vector<std::string> journal;
  void OnPing() { journal.push_back("ping"); }
  void OnHit(const std::string& s) { journal.push_back("hit:" + s); }
  void OnCount(int n) { journal.push_back("count:" + std::to_string(n)); }
  static void Register() {
    static const bool done = [] {
      engine::Messages::Register<EventSink>("OnPing", &EventSink::OnPing);
      engine::Messages::Register<EventSink, const std::string&>("OnHit", &EventSink::OnHit);
      engine::Messages::Register<EventSink, int>("OnCount", &EventSink::OnCount);
      return true;
    }();
    (void)done;
  }
};

class AnimTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();

  void SetUp() override {
    engine::Log::ResetCounts();
    engine::RegisterAnimComponents();
    EventSink::Register();
    EventSink::journal.clear();
  }
  void TearDown() override { rt.reset(); }

  void Frames(int n) { rt->RunFrames(n); }

 public:
  static std::shared_ptr<const engine::AnimatorControllerData> Controller(const std::string& json,
                                                                          const std::string& name = "test") {
    auto c = engine::AnimatorControllerData::FromJson(name, nlohmann::json::parse(json), name);
    EXPECT_NE(c, nullptr) << json;
    return c;
  }

  // An object with an animator playing `json`.
  static engine::Animator* Animated(const std::string& json, engine::GameObject** object = nullptr,
                                    const std::string& name = "Anim") {
    engine::GameObject* o = engine::GameObject::Create(name);
    if (object) *object = o;
    auto* a = o->AddComponent<engine::Animator>();
    a->SetController(Controller(json));
    return a;
  }

  static int Warnings() { return engine::Log::Count(engine::LogLevel::Warning); }
  static int Errors() { return engine::Log::Count(engine::LogLevel::Error); }
};

}  // namespace animtest
