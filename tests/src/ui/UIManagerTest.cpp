// The older form loader: request records, picture bundles before the
// template, the form instantiated and announced, failures, late answers and
// the loaders kept per form.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/assets/GameSystemDefine.h"
#include "src/core/GameFrameEntry.h"
#include "src/ui/UIManager.h"
#include "src/ui/XUIModule.h"
#include "tests/src/ui/FormsFixture.h"

namespace formstest {
namespace {

using avg::UIManager;
using avg::XUIModule;

// Drives the older loader through its request records: a request waits until the next frame, is
// then in flight while its bundles and template load, and ends as a spare record that the next
// request takes. Unlike the state machine it does not create the form, so a test registers one
// first and then asks for it by key. Successful loads arrive in the announced list through a
// callback; a failure shows only in the counts. Loaders stay with their key until they are
// released, which the teardown does before the base fixture shuts down.
class UIManagerTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // A fatal failure in the base setup returns only from that function, so without this check the
    // lookup below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    manager = avg::GameFrameEntry::FindModule<UIManager>();
    ASSERT_NE(manager, nullptr);
    manager->OpenUIFormSuccess.push_back([this](avg::BaseUIForm* form) { announced.push_back(form); });
  }
  void TearDown() override {
    for (const char* key : {"uisampleshared", "uisamplebroken", "uisampledialog"}) manager->ReleaseUILoader(key);
    FormsTest::TearDown();
  }
  // Registers a new form of class T with the older path.
  template <typename T>
  T* Register() {
    auto form = std::make_shared<T>();
    T* raw = form.get();
    // The name is read through the raw pointer because the shared pointer is moved from in the
    // same call, and the order in which arguments are evaluated is not fixed.
    EXPECT_EQ(XUIModule::Instance()->RegisterUIForm(raw->UIName(), std::move(form)), raw);
    return raw;
  }

  UIManager* manager = nullptr;
  std::vector<avg::BaseUIForm*> announced;
};

// Filling a record with an empty name must leave it as it was, even when a form is passed along.
TEST_F(UIManagerTest, ARecordTakesTheLowerCaseNameTheFormAndACopyOfItsPictureList) {
  UISampleShared form;
  struct Case {
    const char* what;
    const char* name;
    avg::BaseUIForm* form;
    const char* stored;
    bool hasList;
  };
  const Case cases[] = {
      {"an empty name leaves the record unfilled", "", &form, "", false},
      {"a form with pictures", "UISampleShared", &form, "uisampleshared", true},
      {"no form", "uinobody", nullptr, "uinobody", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIManager::LoadInfo info;
    info.SetData(c.name, c.form);
    EXPECT_EQ(info.AssetName, c.stored);
    // The first character of the stored name serves as the condition: it is zero for an empty
    // name, so the first case expects no form although one was given.
    EXPECT_EQ(info.UserData, *c.stored ? c.form : nullptr);
    ASSERT_EQ(info.PreloadABList.has_value(), c.hasList);
    if (c.hasList) {
      EXPECT_EQ(*info.PreloadABList, *form.pictures);
    }
    info.ResetData();
    EXPECT_EQ(info.AssetName, "");
    EXPECT_EQ(info.UserData, nullptr);
    EXPECT_FALSE(info.PreloadABList.has_value());
  }
  // A copy: the form's list changing later does not change the record.
  UIManager::LoadInfo info;
  info.SetData("uisampleshared", &form);
  // The form's list now has two entries while the record still has one, so a request under way is
  // not affected by later changes.
  form.pictures->push_back("image/other");
  EXPECT_EQ(info.PreloadABList->size(), 1u);
}

// The loader counts answers, not successes: a picture bundle that does not exist still lets the
// template go ahead.
TEST_F(UIManagerTest, TheTemplateIsRequestedOnlyAfterEveryPictureBundleAnsweredAndTheFormIsAnnouncedOnce) {
  UISampleShared* form = Register<UISampleShared>();
  // One bundle that loads and one that does not exist: both answers count.
  form->pictures = std::vector<std::string>{"image/bg/common", "image/nosuch"};
  manager->LoadUI("uisampleshared");  // the form key, as the facade passes it
  EXPECT_EQ(manager->WaitingCount(), 1u);
  rt->RunFrames(1);
  EXPECT_EQ(manager->WaitingCount(), 0u);
  EXPECT_EQ(manager->LoadingCount(), 1u);
  // The missing bundle has a loader too, so the count is 2 here and 3 once the template has been
  // requested.
  EXPECT_EQ(manager->LoaderCount("uisampleshared"), 2u) << "the two bundles, not yet the template";
  ASSERT_TRUE(RunUntil([&] { return !announced.empty(); }));
  EXPECT_EQ(manager->LoaderCount("uisampleshared"), 3u) << "the template last";
  ASSERT_NE(form->transform(), nullptr);
  EXPECT_EQ(form->calls.collect, 1) << "a new instance is set up once";
  const engine::Vec2 size = form->transform()->SizeDelta();
  EXPECT_EQ(size.x, static_cast<float>(avg::GameSystemDefine::SCREEN_WIDTH()));
  EXPECT_EQ(size.y, static_cast<float>(avg::GameSystemDefine::SCREEN_HEIGHT()));
  EXPECT_EQ(announced, (std::vector<avg::BaseUIForm*>{form}));
  EXPECT_EQ(manager->LoadingCount(), 0u);
  EXPECT_EQ(manager->SpareCount(), 1u) << "the record is kept for reuse";

  // The next request reuses the record; the form, instantiated already, is
  // only announced again.
  manager->LoadUI("uisampleshared");
  // The spare record is taken by the request itself, before any frame runs.
  EXPECT_EQ(manager->SpareCount(), 0u);
  ASSERT_TRUE(RunUntil([&] { return announced.size() == 2; }));
  EXPECT_EQ(announced.back(), form);
  EXPECT_EQ(form->calls.collect, 1);
  EXPECT_EQ(manager->SpareCount(), 1u);
  engine::GameObject::Destroy(form->transform());
}

TEST_F(UIManagerTest, AFailedTemplateLeavesTheFormRegisteredWithoutAnObjectAndAnnouncesNothing) {
  UISampleBroken* form = Register<UISampleBroken>();
  manager->LoadUI("uisamplebroken");
  // Nothing is announced on failure, so the record's return to the spare ones is the sign that the
  // request has ended.
  ASSERT_TRUE(RunUntil([&] { return manager->SpareCount() == 1; }));
  EXPECT_EQ(manager->LoadingCount(), 0u);
  EXPECT_EQ(form->transform(), nullptr);
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(XUIModule::Instance()->GetUIForm("uisamplebroken"), form);
  // A later request asks again.
  manager->LoadUI("uisamplebroken");
  rt->RunFrames(1);
  // The failed loader stays under the key until it is released, and the second request adds its
  // own: 1 + 1 = 2.
  EXPECT_EQ(manager->LoaderCount("uisamplebroken"), 2u);
}

// Requests here overlap, unlike in the form queue, so disposing can leave several loads still to
// answer. Those answers must find no record to act on.
TEST_F(UIManagerTest, RequestsRunSideBySideAndATemplateArrivingAfterTheEndInstantiatesNothing) {
  UISampleShared* shared = Register<UISampleShared>();
  UISampleDialog* dialog = Register<UISampleDialog>();
  manager->LoadUI("uisampleshared");
  manager->LoadUI("uisampledialog");
  rt->RunFrames(1);
  EXPECT_EQ(manager->LoadingCount(), 2u) << "both in flight at once";
  manager->OnDispose();
  EXPECT_EQ(manager->LoadingCount(), 0u);
  // Gives both loads time to answer after the disposal; checking at once would pass even if a late
  // answer still created a form.
  rt->RunFrames(60);
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(shared->transform(), nullptr);
  EXPECT_EQ(dialog->transform(), nullptr);
  EXPECT_EQ(manager->SpareCount(), 0u) << "forgotten records are not reused";
}

TEST_F(UIManagerTest, ReleasingAFormsLoadersGivesThemBackAndTemplatePathsNameTheUIFolder) {
  UISampleDialog* form = Register<UISampleDialog>();
  manager->LoadUI("uisampledialog");
  ASSERT_TRUE(RunUntil([&] { return !announced.empty(); }));
  // Only the template's loader, as this form brings no picture bundles.
  EXPECT_EQ(manager->LoaderCount("uisampledialog"), 1u);
  manager->ReleaseUILoader("uisampledialog");
  EXPECT_EQ(manager->LoaderCount("uisampledialog"), 0u);
  manager->ReleaseUILoader("uisampledialog");  // nothing left: nothing happens
  avg::KResourceModule::Collect();
  // Counts the file loaders under every path, so any reference left behind would show, not just
  // one for this form.
  EXPECT_EQ(avg::AbstractResourceLoader::GetCount<avg::AssetFileLoader>(), 0);
  engine::GameObject::Destroy(form->transform());

  // An empty name stays empty instead of turning into a path made of the folder and the extension
  // alone.
  EXPECT_EQ(UIManager::CombineUIPath(""), "");
  EXPECT_EQ(UIManager::CombineUIPath("uimain"), "ui/uimain.template.json");
}

}  // namespace
}  // namespace formstest
