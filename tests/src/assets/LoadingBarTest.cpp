// The loading bar over loaders finished by hand, calling a Lua function once
// they have all finished.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ResourceFixture.h"
#include "engine/canvas/Slider.h"
#include "engine/lua/LuaState.h"
#include "src/assets/loaders/Loading.h"
#include "src/assets/loaders/LoadingManager.h"

namespace restest {
namespace {

// A loader whose progress and end the test sets.
class HandLoader : public avg::AbstractResourceLoader {
 public:
  static constexpr std::string_view kKindName = "HandLoader";
  static HandLoader* Load(std::string_view key) { return AutoNew<HandLoader>(key); }
  // A single byte is enough, since a result that is not null is what makes the loader succeed.
  void Finish() { OnFinish(avg::ResourceObject::Bytes(std::make_shared<const std::vector<std::uint8_t>>(1, 1))); }

 protected:
  friend class avg::AbstractResourceLoader;
};

class LoadingBarTest : public ResourceTest {
 protected:
  void TearDown() override {
    // Gives back one reference per Loader call, before the base TearDown collects and destroys the
    // runtime. Tests here must not release these loaders themselves.
    for (HandLoader* l : loaders) l->Release();
    ResourceTest::TearDown();
  }
  HandLoader* Loader(const char* key, float progress) {
    HandLoader* l = HandLoader::Load(key);
    l->SetProgress(progress);
    loaders.push_back(l);
    return l;
  }
  std::vector<HandLoader*> loaders;
};

TEST_F(LoadingBarTest, AnUnfinishedSetNeverReadsFullAndAFinishedOneEmpties) {
  avg::LoadingManager manager;
  EXPECT_FLOAT_EQ(manager.GetProgress(), 1) << "no loaders";
  HandLoader* a = Loader("a", 1);
  HandLoader* b = Loader("b", 0.5f);
  a->Finish();
  manager.AddLoader(a);
  manager.AddLoader(b);
  // The mean of both loaders: (1 + 0.5) / 2 = 0.75. One that had finished before it was added
  // still counts.
  EXPECT_FLOAT_EQ(manager.GetProgress(), 0.75f);
  b->SetProgress(1);
  // The mean is now (1 + 1) / 2 = 1, but b has not finished, so the value is held at 0.99. A
  // reading of 1 thus means completion, not just full progress.
  EXPECT_FLOAT_EQ(manager.GetProgress(), 0.99f) << "all at 1 but one not completed";
  EXPECT_EQ(manager.Count(), 2u);
  b->Finish();
  EXPECT_FLOAT_EQ(manager.GetProgress(), 1);
  // The emptied set lets a later batch start its average afresh, without the old finished loaders
  // pulling it up.
  EXPECT_EQ(manager.Count(), 0u);
}

TEST_F(LoadingBarTest, TheBarShowsTheProgressThenCallsLuaOnceAndHides) {
  engine::LuaState lua;
  ASSERT_TRUE(lua.Run("calls = 0 function done() calls = calls + 1 end", "bar"));
  engine::GameObject* o = engine::GameObject::Create("Bar");
  o->MakeRect();
  auto* slider = o->AddComponent<engine::Slider>();
  o->AddComponent<avg::Loading>();
  rt->Step(1.0f / 30);
  EXPECT_FALSE(o->ActiveSelf()) << "no loaders: hidden on its first frame";
  ASSERT_NE(avg::Loading::instance(), nullptr);

  HandLoader* a = Loader("a", 0.5f);
  avg::Loading::AddLoader(a);
  EXPECT_TRUE(o->ActiveSelf()) << "shown again";
  // Adding a loader shows the object at once, but the slider follows only on a frame: it reads 0
  // here and 0.5 after the step.
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  auto done = lua.Get<engine::LuaFunction>("done");
  ASSERT_TRUE(done);
  avg::Loading::SetFinished(*done);
  rt->Step(1.0f / 30);
  EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
  a->SetProgress(1);
  rt->Step(1.0f / 30);
  EXPECT_FLOAT_EQ(slider->Value(), 0.99f);
  // Full progress without completion must not trigger the function.
  EXPECT_EQ(lua.Get<int>("calls"), 0);
  a->Finish();
  rt->Step(1.0f / 30);
  EXPECT_FLOAT_EQ(slider->Value(), 1);
  // The same frame fills the bar, calls the function and hides the object.
  EXPECT_EQ(lua.Get<int>("calls"), 1);
  EXPECT_FALSE(o->ActiveSelf());

  // A second set without a new function hides without a call.
  HandLoader* b = Loader("b", 0);
  avg::Loading::AddLoader(b);
  b->Finish();
  rt->Step(1.0f / 30);
  // The function was used up by the first set, so the count stays at 1.
  EXPECT_EQ(lua.Get<int>("calls"), 1);
  EXPECT_FALSE(o->ActiveSelf());

  engine::GameObject::Destroy(o);
  rt->Step(1.0f / 30);
  // The instance is checked after a step, which gives the destruction a frame to take effect.
  EXPECT_EQ(avg::Loading::instance(), nullptr);
  avg::Loading::AddLoader(b);  // no live bar: nothing happens
}

}  // namespace
}  // namespace restest
