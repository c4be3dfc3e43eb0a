/*
 * Exercises a static registry that holds one pointer per class, checking both explicit removal and
 * the ways an entry turns null by itself. Plain structs, components and modules each get a part
 * type, since the last two can end without being unregistered. Registry and module list are both
 * static, so the fixture empties the registry around each test and disposes the modules
 * afterwards. The lifetime tests register an object, end it, then ask the registry again.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"

namespace avg {
namespace {

struct PlainPart {
  int value = 0;
};
struct OtherPlainPart {};

class ComponentPart : public engine::Component {};

class ModulePart : public GameModule {
 public:
  int Priority() const override { return 0; }
  void Update(float, float) override {}
  void OnDispose() override {}
};

// Inherits from ModulePart yet joins and leaves the module list as a type of its own, so its
// removal must not touch a listed ModulePart.
class OtherModulePart : public ModulePart {};

class OwnerPart : public engine::Component {};

class GameRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { GameRegistry::Clear(); }
  // The test body's locals are gone by now, so Clear drops what would be dangling pointers; rt is
  // a member and still alive here.
  void TearDown() override {
    GameRegistry::Clear();
    GameFrameEntry::OnDispose();
  }
  engine::Runtime rt;
};

TEST_F(GameRegistryTest, NothingIsRegisteredAtFirst) {
  EXPECT_EQ(GameRegistry::Get<PlainPart>(), nullptr);
  EXPECT_EQ(GameRegistry::Get<ComponentPart>(), nullptr);
  EXPECT_EQ(GameRegistry::Owner(), nullptr);
}

TEST_F(GameRegistryTest, EachClassHasItsOwnSlotAndARegistrationReplacesTheOneBefore) {
  PlainPart first, second;
  OtherPlainPart other;
  GameRegistry::Register(&first);
  GameRegistry::Register(&other);
  EXPECT_EQ(GameRegistry::Get<PlainPart>(), &first);
  EXPECT_EQ(GameRegistry::Get<OtherPlainPart>(), &other);
  GameRegistry::Register(&second);
  EXPECT_EQ(GameRegistry::Get<PlainPart>(), &second);
  // The class has to be spelled out, since nullptr gives the template nothing to deduce it from.
  GameRegistry::Register<PlainPart>(nullptr);
  EXPECT_EQ(GameRegistry::Get<PlainPart>(), nullptr) << "null takes the class off";
  EXPECT_EQ(GameRegistry::Get<OtherPlainPart>(), &other);
}

TEST_F(GameRegistryTest, UnregisterTakesOffOnlyTheObjectThatIsRegistered) {
  PlainPart old, current;
  GameRegistry::Register(&current);
  // old shares its class with current but was never registered, so the match has to be by address.
  GameRegistry::Unregister(&old);
  EXPECT_EQ(GameRegistry::Get<PlainPart>(), &current) << "a replaced object going takes nothing off";
  GameRegistry::Unregister(&current);
  EXPECT_EQ(GameRegistry::Get<PlainPart>(), nullptr);
}

TEST_F(GameRegistryTest, AComponentReadsNullOnceDestroyed) {
  engine::GameObject* obj = engine::GameObject::Create("parts");
  ComponentPart* part = obj->AddComponent<ComponentPart>();
  GameRegistry::Register(part);
  EXPECT_EQ(GameRegistry::Get<ComponentPart>(), part);
  // Takes the component down with its object and no Unregister call; part dangles from here on and
  // must not be dereferenced.
  engine::GameObject::DestroyImmediate(obj);
  EXPECT_EQ(GameRegistry::Get<ComponentPart>(), nullptr);
}

TEST_F(GameRegistryTest, AModuleReadsNullOnceTheModuleFrameDisposedIt) {
  ModulePart* module = GameFrameEntry::GetModule<ModulePart>();
  GameRegistry::Register(module);
  EXPECT_EQ(GameRegistry::Get<ModulePart>(), module);
  GameFrameEntry::RemoveModule(&Type::Of<ModulePart>());
  EXPECT_EQ(GameRegistry::Get<ModulePart>(), nullptr);
  // The registration belonged to the removed instance. A new one may even be given the same
  // address, and still has to be registered before it is found.
  ModulePart* again = GameFrameEntry::GetModule<ModulePart>();
  EXPECT_EQ(GameRegistry::Get<ModulePart>(), nullptr) << "a new module is not the registered one";
  GameRegistry::Register(again);
  EXPECT_EQ(GameRegistry::Get<ModulePart>(), again);
}

// A registered module is looked up in the module list only when the list
// has changed since: other modules joining leave it found, the list
// disposed leaves it null.
TEST_F(GameRegistryTest, AModuleStaysFoundAcrossOtherChangesAndReadsNullOnceTheListIsDisposed) {
  ModulePart* module = GameFrameEntry::GetModule<ModulePart>();
  GameRegistry::Register(module);
  EXPECT_EQ(GameRegistry::Get<ModulePart>(), module);
  EXPECT_EQ(GameRegistry::Get<ModulePart>(), module) << "asked again with the list unchanged";
  GameFrameEntry::GetModule<OtherModulePart>();
  EXPECT_EQ(GameRegistry::Get<ModulePart>(), module) << "another module joined";
  GameFrameEntry::RemoveModule(&Type::Of<OtherModulePart>());
  EXPECT_EQ(GameRegistry::Get<ModulePart>(), module) << "another module left";
  GameFrameEntry::OnDispose();
  EXPECT_EQ(GameRegistry::Get<ModulePart>(), nullptr);
}

TEST_F(GameRegistryTest, OnlyItsOwnerClosesTheRegistryAndClosingEmptiesIt) {
  engine::GameObject* obj = engine::GameObject::Create("owners");
  OwnerPart* owner = obj->AddComponent<OwnerPart>();
  // Same class and same object as owner, so only the instance can tell the two apart in Close.
  OwnerPart* stranger = obj->AddComponent<OwnerPart>();
  PlainPart part;
  GameRegistry::Open(*owner);
  GameRegistry::Register(&part);
  EXPECT_EQ(GameRegistry::Owner(), owner);
  GameRegistry::Close(*stranger);
  EXPECT_EQ(GameRegistry::Get<PlainPart>(), &part);
  GameRegistry::Close(*owner);
  EXPECT_EQ(GameRegistry::Owner(), nullptr);
  EXPECT_EQ(GameRegistry::Get<PlainPart>(), nullptr);
}

TEST_F(GameRegistryTest, TheOwnerReadsNullOnceDestroyed) {
  engine::GameObject* obj = engine::GameObject::Create("owner");
  GameRegistry::Open(*obj->AddComponent<OwnerPart>());
  engine::GameObject::DestroyImmediate(obj);
  EXPECT_EQ(GameRegistry::Owner(), nullptr);
}

TEST(GameRegistryRunTest, TheEndOfARunEmptiesTheRegistry) {
  // Declared outside the block so that it outlives the runtime: the null read at the end then
  // comes from the run ending, not from the part going.
  PlainPart part;
  {
    engine::Runtime rt;
    GameRegistry::Register(&part);
    EXPECT_EQ(GameRegistry::Get<PlainPart>(), &part);
  }
  EXPECT_EQ(GameRegistry::Get<PlainPart>(), nullptr);
}

}  // namespace
}  // namespace avg
