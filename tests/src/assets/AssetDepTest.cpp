// Asset dependency components filling images from the fixture's picture
// bundle, and the waiter over a hierarchy of them.
#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "ResourceFixture.h"
#include "engine/canvas/Image.h"
#include "src/ui/deps/KImageDep.h"
#include "engine/anim/ParticleSystem.h"
#include "src/ui/deps/KMaterialDep.h"
#include "src/ui/deps/KParticleSystemDep.h"

namespace restest {
namespace {

class AssetDepTest : public ResourceTest {
 protected:
  // Builds an object with a rect and an image for a dependency to fill. A null parent leaves it on
  // its own, outside any form.
  engine::GameObject* Picture(const char* name, engine::GameObject* parent) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->MakeRect();
    o->AddComponent<engine::Image>();
    return o;
  }
};

// Two different pictures, so finishing the load of the first does not already load the one the
// later dependencies wait for.
constexpr const char* kFirst = "pics/depa";
constexpr const char* kLater = "pics/depb";

TEST_F(AssetDepTest, AWaiterCallsBackOnceAfterEveryDependencyReported) {
  engine::GameObject* root = engine::GameObject::Create("Form");
  root->SetActive(false);  // the dependencies load when the form comes to life
  engine::GameObject* a = Picture("A", root);
  engine::GameObject* b = Picture("B", root);
  engine::GameObject* c = Picture("C", root);
  // One of the three has finished before the wait begins; the other two
  // load a bundle nobody has opened yet.
  root->SetActive(true);
  // The root is active at this point, so this dependency starts to load as soon as it is created,
  // unlike the two made after the root is switched off again.
  auto* first = avg::KAssetDep::Create<avg::KImageDep>(a->GetComponent<engine::Image>(), kFirst);
  // Made twice on one object: the first, with a warning.
  EXPECT_EQ(avg::KAssetDep::Create<avg::KImageDep>(a->GetComponent<engine::Image>(), kFirst), first);
  EXPECT_EQ(log->Count("[KAssetDep.Create]Duplicate Component <"), 1);
  ASSERT_TRUE(RunUntil([&] { return first->IsFinishDependency; }));
  root->SetActive(false);
  auto* second = avg::KAssetDep::Create<avg::KImageDep>(b->GetComponent<engine::Image>(), kLater);
  auto* third = avg::KAssetDep::Create<avg::KImageDep>(c->GetComponent<engine::Image>(), kLater);
  EXPECT_FALSE(second->IsInit()) << "an inactive object does not load yet";
  EXPECT_NE(a->GetComponent<engine::Image>()->GetSprite(), nullptr);

  int calls = 0;
  auto waiter = avg::KAssetDep::WaitDep(root, [&] { ++calls; });
  // The root is still inactive here, so it is WaitDep that started the dependency and not the
  // activation two lines further down.
  EXPECT_TRUE(second->IsInit()) << "the waiter starts what has not started";
  EXPECT_EQ(calls, 0);
  root->SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  // The frames after the first call give a second one the chance to show up; without them the
  // count of 1 would prove little.
  rt->RunFrames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(waiter->IsFinished());
  EXPECT_TRUE(second->IsFinishDependency && third->IsFinishDependency);
  EXPECT_NE(c->GetComponent<engine::Image>()->GetSprite(), nullptr);
  // The object is stored in a std::any, so the cast must name exactly engine::GameObject*; with
  // any other type it throws.
  EXPECT_EQ(std::any_cast<engine::GameObject*>(third->DependencyObject), c);

  // A finished component calls a new callback at once with what it delivered.
  engine::GameObject* delivered = nullptr;
  third->AddFinishCallback([&](avg::KAssetDep*, const std::any& o) { delivered = std::any_cast<engine::GameObject*>(o); });
  EXPECT_EQ(delivered, c);

  // Without dependency components the waiter calls back at once.
  int bare = 0;
  avg::KAssetDep::WaitDep(engine::GameObject::Create("Bare"), [&] { ++bare; });
  // Nothing is left to report, so the callback has run by the time WaitDep returns and no frame is
  // needed.
  EXPECT_EQ(bare, 1);

  engine::GameObject::Destroy(root);
  // The count is read after a frame has run, which lets the destruction of the root and its three
  // children take effect.
  rt->RunFrames(1);
  EXPECT_EQ(avg::KAssetDep::ContainerCount(), 0u);
}

TEST_F(AssetDepTest, ADependencyDestroyedBeforeItsLoadReportsReleasesItsLoaderAndChangesNothing) {
  engine::GameObject* o = Picture("Late", nullptr);
  auto* dep = avg::KAssetDep::Create<avg::KImageDep>(o->GetComponent<engine::Image>(), kLater);
  EXPECT_EQ(avg::KAssetDep::ContainerCount(), 1u);
  EXPECT_EQ(dep->LoaderCount(), 1u);
  // No frame has run since the dependency was created, so its object goes while the load is still
  // under way and its one loader is outstanding.
  engine::GameObject::Destroy(o);
  rt->RunFrames(1);
  EXPECT_EQ(avg::KAssetDep::ContainerCount(), 0u);
  rt->RunFrames(30);  // the late answer lands nowhere
  // A released loader stays in its pool until a collection, so the count below can only be
  // expected to be 0 after this call.
  avg::KResourceModule::Collect();
  EXPECT_EQ(avg::AbstractResourceLoader::GetCount<avg::AssetFileLoader>(), 0);
}

TEST_F(AssetDepTest, AMaterialDependencyNeverFinishesSoItsWaiterKeepsWaiting) {
  engine::GameObject* o = Picture("Never", nullptr);
  // Added directly as a component, without the Create call and path that the other dependencies
  // get. The waiter counts it all the same and stays unfinished.
  o->AddComponent<avg::KMaterialDep>();
  int calls = 0;
  auto waiter = avg::KAssetDep::WaitDep(o, [&] { ++calls; });
  rt->RunFrames(20);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(waiter->IsFinished());
  engine::GameObject::Destroy(o);
  rt->RunFrames(1);
}

// Both cases must end the same way, emitting and with the renderer on. A failed load therefore has
// to restart the particles too, only without a material.
TEST_F(AssetDepTest, AParticleSystemDrawsNothingUntilItsMaterialArrivesThenDrawsWithItAndPlays) {
  struct Case {
    const char* what;
    const char* path;
    bool material;
  };
  const Case cases[] = {{"a material by path", "fx/glowmat", true}, {"a path that loads nothing", "fx/none", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* o = engine::GameObject::Create("Sparks");
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->SetSettings(std::make_shared<engine::ParticleSettings>());
    ps->SetPlayOnAwake(false);
    // Play on awake is off and playback is started by hand, so the system is known to be playing
    // before the dependency is created. Finding it stopped afterwards is then the dependency's
    // doing.
    ps->Play();
    auto* dep = avg::KAssetDep::Create<avg::KParticleSystemDep>(ps, c.path);
    if (c.material) {
      EXPECT_FALSE(ps->IsEmitting()) << "stopped while its material loads";
      EXPECT_FALSE(ps->RendererEnabled()) << "and drawing nothing";
      EXPECT_FALSE(dep->IsFinishDependency);
    }
    // A path that loads nothing has ended inside the call already.
    ASSERT_TRUE(RunUntil([&] { return dep->IsFinishDependency; }));
    EXPECT_TRUE(ps->IsEmitting());
    EXPECT_TRUE(ps->RendererEnabled());
    if (c.material) {
      ASSERT_NE(ps->SharedMaterial(), nullptr);
      // The renderer shares the very material the dependency loaded, not a copy, and the tint
      // below shows that its properties came along from the bundle.
      EXPECT_EQ(ps->SharedMaterial(), dep->LoadedMaterial());
      EXPECT_EQ(ps->SharedMaterial()->GetColor("_TintColor"), (engine::Color{1, 0, 0, 1}));
    } else {
      EXPECT_EQ(ps->SharedMaterial(), nullptr) << "drawn plain";
    }
    engine::GameObject::Destroy(o);
    rt->RunFrames(1);
  }
}

}  // namespace
}  // namespace restest
