// The form state machine: the load queue (pictures, mask, template, one form
// at a time), the three show modes, closing into the cache, the stack of
// opened names, freezing, and unloading with everything the form holds; and
// a queue that always reaches its next entry.
#include "engine/canvas/Image.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/GameSystemDefine.h"
#include "tests/src/ui/FormsFixture.h"

namespace formstest {
namespace {

using avg::AbstractResourceLoader;
using avg::AssetFileLoader;
using avg::BundleResourceFunc;
using avg::ENUM_RESTYPE;

// Follows a form from request to unload by stepping frames and reading the manager's state between
// them. A request queues an entry; the mask fades in, the pictures load, then the template, and
// only then does the form get its object. Later tests start from forms already opened and check
// where closing, freezing or unloading puts them: on a layer, in the cache, on the stack, in the
// frozen set or gone. The helpers here look loaders and the mask up afresh on each call, so a null
// loader means it was not asked for yet or was already released.
class UIFSMManagerTest : public FormsTest {
 protected:
  // The key is used for both folder and file, so "uisamplepage" is looked up as
  // "ui/uisamplepage/uisamplepage". A path that differs from the one the manager requests would
  // find nothing, and the checks that expect null would pass for the wrong reason.
  static AssetFileLoader* TemplateLoader(const std::string& key) {
    return AbstractResourceLoader::Find<AssetFileLoader>("ui/" + key + "/" + key);
  }
  static avg::AssetBundleLoader* PictureLoader() {
    return BundleResourceFunc::GetABLoader(ENUM_RESTYPE::image, "image/bg/common");
  }
  engine::GameObject* MaskObject() const { return ui->Mask(); }
  float MaskAlpha() const { return ui->MaskImage()->GetColor().a; }
};

// The order of the steps can only be seen in passing, so the test runs single frames and records
// in three flags what was there after each one.
TEST_F(UIFSMManagerTest, ShowLoadsPicturesThenTemplateUnderTheMask) {
  ui->ShowUIForms<UISamplePage>(std::any(std::string("page data")));
  UISamplePage* page = Form<UISamplePage>();
  ASSERT_NE(page, nullptr);
  // The form is registered as soon as it is requested, but its object stays null until the
  // template is instantiated. The loops below use that null as their sign that the load is still
  // running.
  EXPECT_EQ(page->transform(), nullptr);
  EXPECT_EQ(fsm->QueueCount(), 1u);
  EXPECT_FALSE(fsm->IsPause());

  bool maskWasIn = false;
  bool picturesBeforeMask = false;
  bool templateBeforePictures = false;
  int frames = 0;
  // The limit of 200 turns a load that never ends into a failure at the assertion below instead of
  // a hang. The counter rises only while the object is missing, so on success it equals the number
  // of frames run.
  while (!page->transform() && frames++ < 200) {
    rt->RunFrames(1);
    // This check must come before the next one: if the mask reaches full alpha and the pictures
    // are requested in the same frame, that is the right order and must not be flagged.
    if (MaskObject()->ActiveSelf() && MaskAlpha() >= 1.0f) maskWasIn = true;
    if (PictureLoader() && !maskWasIn) picturesBeforeMask = true;
    // A picture loader that merely exists is not enough; the template may appear only once that
    // loader has completed.
    if (TemplateLoader("uisamplepage") && !(PictureLoader() && PictureLoader()->IsCompleted()))
      templateBeforePictures = true;
  }
  ASSERT_NE(page->transform(), nullptr);
  EXPECT_GE(frames, 3);
  EXPECT_TRUE(maskWasIn);
  EXPECT_FALSE(picturesBeforeMask) << "the pictures wait for the mask";
  EXPECT_FALSE(templateBeforePictures) << "the template waits for the pictures";
  EXPECT_EQ(page->fileLoader.Get(), TemplateLoader("uisamplepage"));

  // Shown: on its layer, sized to the design screen, collected once, with the data.
  EXPECT_EQ(page->transform()->Parent(), LayerOf(UIFormType::Normal));
  EXPECT_EQ(page->transform()->SizeDelta(),
            (engine::Vec2{static_cast<float>(avg::GameSystemDefine::SCREEN_WIDTH()),
                          static_cast<float>(avg::GameSystemDefine::SCREEN_HEIGHT())}));
  // Pins the real numbers as well, because the comparison above would also hold if the form and
  // the configuration were wrong in the same way.
  EXPECT_EQ(page->transform()->RectSize(), (engine::Vec2{1280, 720})) << "the sample configuration";
  EXPECT_EQ(page->calls.collect, 1);
  EXPECT_EQ(page->calls.display, 1);
  EXPECT_TRUE(page->isActive());
  EXPECT_TRUE(fsm->IsShown("uisamplepage"));
  EXPECT_EQ(std::any_cast<std::string>(page->data), "page data");
  EXPECT_EQ(fsm->GetCurUIFormNamesBySta(), "uisamplepage");
  EXPECT_NE(page->transform()->Find("Bg"), nullptr);

  // The entry ends on the next frame: the mask goes at once, the queue idles.
  EXPECT_EQ(fsm->FsmState(), avg::ENUM_UILOAD_STATE::End);
  EXPECT_TRUE(MaskObject()->ActiveSelf());
  rt->RunFrames(1);
  EXPECT_FALSE(MaskObject()->ActiveSelf());
  EXPECT_EQ(fsm->QueueCount(), 0u);
  EXPECT_TRUE(fsm->IsPause());
}

// Without pictures there is nothing to hold back until the mask is opaque, so the template load
// and the fade overlap.
TEST_F(UIFSMManagerTest, MaskedFormWithoutPicturesStartsItsTemplateDuringTheFade) {
  ui->ShowUIForms<UISampleMasked>();
  // Two frames are enough for the template to be requested while the fade is still under way; with
  // many more, the alpha check below could no longer tell an overlap from a wait.
  rt->RunFrames(2);
  EXPECT_TRUE(MaskObject()->ActiveSelf());
  EXPECT_LT(MaskAlpha(), 1.0f);
  EXPECT_NE(TemplateLoader("uisamplemasked"), nullptr);
  ASSERT_TRUE(RunUntil([&] { return fsm->IsPause(); }));
  ASSERT_NE(Form<UISampleMasked>()->transform(), nullptr);
}

// When the loader has already completed, its answer arrives during the request itself. The entry
// must still go through its End state and finish one frame later, just as it does after a slow
// load.
TEST_F(UIFSMManagerTest, TemplateAnsweringInsideTheRequestEndsTheEntryAsUsual) {
  AssetFileLoader* held = BundleResourceFunc::LoadUI("uisampledialog", nullptr);  // already loaded elsewhere
  ASSERT_TRUE(RunUntil([&] { return held->IsCompleted(); }));
  ui->ShowUIForms<UISampleDialog>();
  rt->RunFrames(1);
  EXPECT_EQ(Form<UISampleDialog>()->transform(), nullptr);
  rt->RunFrames(1);
  UISampleDialog* dialog = Form<UISampleDialog>();
  ASSERT_NE(dialog->transform(), nullptr) << "shown inside the request";
  EXPECT_EQ(fsm->FsmState(), avg::ENUM_UILOAD_STATE::End);
  EXPECT_EQ(dialog->fileLoader.Get(), held);
  // One reference is the test's own and the other the form's. The release at the end gives back
  // only the test's.
  EXPECT_EQ(held->RefCount(), 2);
  rt->RunFrames(1);
  EXPECT_TRUE(fsm->IsPause());
  held->Release();
}

// The second request finds the form still waiting, so it replaces the data instead of queuing
// again: data 1 is never displayed, and the form is displayed once with 2.
TEST_F(UIFSMManagerTest, RequestsBeforeTheLoadMakeOneEntryWithTheLatestData) {
  ui->ShowUIForms<UISampleDialog>(std::any(1));
  ui->ShowUIForms<UISampleDialog>(std::any(2));
  EXPECT_EQ(fsm->QueueCount(), 1u);
  ASSERT_TRUE(RunUntil([&] { return fsm->IsPause(); }));
  UISampleDialog* dialog = Form<UISampleDialog>();
  ASSERT_NE(dialog->transform(), nullptr);
  EXPECT_EQ(std::any_cast<int>(dialog->data), 2);
  EXPECT_EQ(dialog->calls.display, 1);
  EXPECT_EQ(dialog->transform()->Parent(), LayerOf(UIFormType::PopUp));
}

TEST_F(UIFSMManagerTest, FormsLoadOneAtATimeAndTheQueueWakesForTheNext) {
  ui->ShowUIForms<UISampleDialog>();
  ui->ShowUIForms<UISampleCover>();
  EXPECT_EQ(fsm->QueueCount(), 2u);
  int frames = 0;
  // Checked after every frame, including the one in which the dialog gets its object, so the
  // cover's template may not start even then.
  while (!Form<UISampleDialog>()->transform() && frames++ < 100) {
    rt->RunFrames(1);
    EXPECT_EQ(TemplateLoader("uisamplecover"), nullptr) << "the second waits for the first";
  }
  ASSERT_TRUE(RunUntil([&] { return fsm->IsPause(); }));
  EXPECT_NE(Form<UISampleCover>()->transform(), nullptr);
  // Idle frames must leave the queue paused. The request after them wakes it at once, before
  // another frame has run.
  rt->RunFrames(3);
  EXPECT_TRUE(fsm->IsPause());
  ui->ShowUIForms<UISampleKeep>();
  EXPECT_FALSE(fsm->IsPause());
  ASSERT_TRUE(RunUntil([&] { return fsm->IsPause(); }));
  EXPECT_NE(Form<UISampleKeep>()->transform(), nullptr);
}

// Closing keeps the object and moves it under the cache layer, so opening again needs no load. No
// frame runs between the close and the checks after the reopening, which proves that it all
// happens inside the calls.
TEST_F(UIFSMManagerTest, ClosedFormsWaitInTheCacheAndReopenInTheSameFrame) {
  Open<UISampleDialog>(std::any(1));
  UISampleDialog* dialog = Form<UISampleDialog>();
  engine::GameObject* object = dialog->transform();

  ui->CloseUIForm<UISampleDialog>();
  EXPECT_EQ(object->Parent(), fsm->CacheLayer());
  EXPECT_TRUE(object->ActiveSelf()) << "parked, not deactivated";
  EXPECT_FALSE(object->ActiveInHierarchy()) << "the cache layer keeps it out of view";
  EXPECT_FALSE(dialog->isActive());
  EXPECT_FALSE(fsm->IsShown("uisampledialog"));
  EXPECT_EQ(fsm->GetUIForm("uisampledialog"), dialog);
  EXPECT_EQ(fsm->GetCurUIFormNamesBySta(), "");

  ui->ShowUIForms<UISampleDialog>(std::any(2));
  EXPECT_EQ(dialog->transform(), object);
  EXPECT_EQ(object->Parent(), LayerOf(UIFormType::PopUp));
  EXPECT_TRUE(dialog->isActive());
  EXPECT_EQ(dialog->calls.display, 2);
  EXPECT_EQ(std::any_cast<int>(dialog->data), 2);
  EXPECT_EQ(fsm->QueueCount(), 0u);
  // The close popped the name and the reopening pushed it again, so it stands here once, not
  // twice.
  EXPECT_EQ(fsm->UIFormNames(), (std::vector<std::string>{"uisampledialog"}));

  // Showing a shown form redisplays it and pushes no name.
  ui->ShowUIForms<UISampleDialog>(std::any(3));
  EXPECT_EQ(dialog->calls.redisplay, 1);
  EXPECT_EQ(dialog->calls.display, 2);
  EXPECT_EQ(fsm->UIFormNames(), (std::vector<std::string>{"uisampledialog"}));
}

// Opening a HideOther form deactivates the other shown forms but leaves them registered as shown,
// and closing it reactivates them. A stacked form is covered too, although it is kept apart from
// the shown ones.
TEST_F(UIFSMManagerTest, HideOtherHidesEveryShownFormAndClosingBringsThemBack) {
  Open<UISamplePage>();
  Open<UISampleDialog>();
  Open<UISampleStackA>();
  ui->FreezeUI<UISampleDialog>();  // already hidden before the cover opens
  Open<UISampleCover>();
  UISampleCover* cover = Form<UISampleCover>();
  EXPECT_EQ(cover->transform()->Parent(), LayerOf(UIFormType::Menu));
  for (CountingForm* f : {static_cast<CountingForm*>(Form<UISamplePage>()),
                          static_cast<CountingForm*>(Form<UISampleDialog>()),
                          static_cast<CountingForm*>(Form<UISampleStackA>())}) {
    SCOPED_TRACE(f->UIName());
    EXPECT_FALSE(f->transform()->ActiveSelf());
    EXPECT_FALSE(f->isActive());
    // Exactly one for each form, the dialog included: its object was already inactive, but it
    // still gets its hiding call.
    EXPECT_EQ(f->calls.hiding, 1);
  }
  EXPECT_TRUE(fsm->IsShown("uisamplepage")) << "hidden forms stay among the shown ones";

  // Opening it again only redisplays it.
  ui->ShowUIForms<UISampleCover>();
  EXPECT_EQ(cover->calls.redisplay, 1);
  EXPECT_FALSE(Form<UISamplePage>()->transform()->ActiveSelf());

  // Closing the cover reactivates all three forms. The dialog comes back as well, although it had
  // been hidden separately before the cover opened.
  ui->CloseUIForm<UISampleCover>();
  EXPECT_EQ(cover->transform()->Parent(), fsm->CacheLayer());
  for (CountingForm* f : {static_cast<CountingForm*>(Form<UISamplePage>()),
                          static_cast<CountingForm*>(Form<UISampleDialog>()),
                          static_cast<CountingForm*>(Form<UISampleStackA>())}) {
    SCOPED_TRACE(f->UIName());
    EXPECT_TRUE(f->transform()->ActiveSelf());
    EXPECT_TRUE(f->isActive());
  }

  // A HideOther form that is not shown closes nothing and brings nothing back.
  ui->FreezeUI<UISamplePage>();
  // The cover already lies in the cache, so this close must do nothing. The page was deactivated
  // just before as a marker: had the close run its restoring step, the page would be active again.
  ui->CloseUIForm<UISampleCover>();
  EXPECT_FALSE(Form<UISamplePage>()->transform()->ActiveSelf());
}

// ReverseChange forms live on a stack of their own. Opening one freezes the form below it, and
// closing pops the top and redisplays what lies under it.
TEST_F(UIFSMManagerTest, ReverseChangeFormsStackAndCloseFromTheTop) {
  Open<UISampleStackA>();
  Open<UISampleStackB>();
  UISampleStackA* a = Form<UISampleStackA>();
  UISampleStackB* b = Form<UISampleStackB>();
  // The vector runs from bottom to top, so the form opened last is at the end.
  EXPECT_EQ(fsm->StackedForms(), (std::vector<avg::BaseUIForm*>{a, b}));
  EXPECT_EQ(a->calls.freeze, 1);
  EXPECT_FALSE(a->isActive());
  EXPECT_TRUE(a->transform()->ActiveSelf()) << "the form below stays visible";
  EXPECT_TRUE(b->isActive());
  EXPECT_EQ(b->transform()->Parent(), LayerOf(UIFormType::PopUp));
  // Stacked forms are not counted among the shown ones, so code that asks only IsShown misses
  // them.
  EXPECT_FALSE(fsm->IsShown("uisamplestackb"));

  // Closing by either key closes the top.
  ui->CloseUIForm<UISampleStackA>();
  EXPECT_EQ(fsm->StackedForms(), (std::vector<avg::BaseUIForm*>{a}));
  EXPECT_EQ(b->transform()->Parent(), fsm->CacheLayer());
  EXPECT_FALSE(b->isActive());
  EXPECT_EQ(a->calls.redisplay, 1);
  EXPECT_TRUE(a->isActive());
  ui->CloseUIForm<UISampleStackB>();
  EXPECT_TRUE(fsm->StackedForms().empty());
  EXPECT_EQ(a->transform()->Parent(), fsm->CacheLayer());
  ui->CloseUIForm<UISampleStackA>();  // nothing stacked: nothing happens
  // Still one, from the close that emptied the stack; the extra close did not hide the form a
  // second time.
  EXPECT_EQ(a->calls.hiding, 1);
}

// The name stack follows the order of opening, not what is visible: a close removes a name only if
// it is the last one.
TEST_F(UIFSMManagerTest, NameStackKeepsOpenedFormsOnlyAndClosingPopsOnlyTheTop) {
  struct Case {
    const char* what;
    std::function<void()> open;
    bool frozen;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"an ordinary form", [&] { Open<UISampleDialog>(); }, false, {"uisampledialog"}},
      {"the loading indicator", [&] { Open<uiloading>(); }, false, {}},
      {"the speed-mode badge", [&] { Open<uispeedmode>(); }, false, {}},
      {"anything while frozen", [&] { Open<UISampleKeep>(); }, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui->ResetUIFormNames();
    // Sets the flag directly rather than through FreezeUI, so that no shown form is set aside and
    // only the effect on the names is tested.
    Globals()->IsFreezeUI = c.frozen;
    c.open();
    EXPECT_EQ(fsm->UIFormNames(), c.want);
    // Put back before the next case, which would otherwise push no name either.
    Globals()->IsFreezeUI = false;
  }

  ui->ResetUIFormNames();
  // The dialog is still shown from the first case, and showing a shown form pushes no name. It has
  // to be closed first for the request below to count as an opening.
  ui->CloseAllUIForms();
  ui->ShowUIForms<UISampleDialog>();
  Open<UISamplePage>();
  EXPECT_EQ(fsm->UIFormNames(), (std::vector<std::string>{"uisampledialog", "uisamplepage"}));
  // The dialog closes but its name stays, because the page's name is on top. Once the page is
  // closed as well, "uisampledialog" is the current name although that form is in the cache.
  ui->CloseUIForm<UISampleDialog>();
  EXPECT_EQ(fsm->UIFormNames(), (std::vector<std::string>{"uisampledialog", "uisamplepage"})) << "not on top";
  ui->CloseUIForm<UISamplePage>();
  EXPECT_EQ(fsm->GetCurUIFormNamesBySta(), "uisampledialog");
  // An empty or unknown key is ignored and must not pop the name on top.
  ui->CloseUIForm("");
  ui->CloseUIForm("uinosuchform");
  EXPECT_EQ(fsm->GetCurUIFormNamesBySta(), "uisampledialog");
}

// A global freeze takes the forms out of the shown set and remembers whether each one was active,
// so unfreezing restores that state instead of activating everything.
TEST_F(UIFSMManagerTest, FreezingSetsShownFormsAsideAndBringsThemBackAsTheyWere) {
  Open<UISamplePage>();
  Open<UISampleCover>();  // hides the page: isactive false
  ui->FreezeUI();
  EXPECT_TRUE(Globals()->IsFreezeUI);
  EXPECT_TRUE(Globals()->IsRestrictMenu);
  EXPECT_TRUE(fsm->IsFrozen("uisamplepage"));
  EXPECT_TRUE(fsm->IsFrozen("uisamplecover"));
  EXPECT_FALSE(fsm->IsShown("uisamplecover"));
  EXPECT_FALSE(Form<UISampleCover>()->transform()->ActiveSelf());

  // The shown set is empty now. If this call replaced the frozen set with it, the page and the
  // cover could never be brought back.
  ui->FreezeUI();  // nothing shown: the first set is kept
  EXPECT_TRUE(fsm->IsFrozen("uisamplecover"));

  // A form opened during the freeze is added to the shown set, and unfreezing has to merge the
  // frozen forms with it rather than overwrite it.
  Open<UISampleDialog>();
  ui->UnFreezeUI();
  EXPECT_FALSE(Globals()->IsFreezeUI);
  EXPECT_FALSE(Globals()->IsRestrictMenu);
  for (const char* key : {"uisampledialog", "uisamplepage", "uisamplecover"}) EXPECT_TRUE(fsm->IsShown(key)) << key;
  EXPECT_TRUE(Form<UISampleDialog>()->transform()->ActiveSelf());
  EXPECT_TRUE(Form<UISampleCover>()->transform()->ActiveSelf());
  EXPECT_FALSE(Form<UISamplePage>()->transform()->ActiveSelf()) << "it was hidden when frozen";
  EXPECT_FALSE(fsm->IsFrozen("uisamplepage"));
  ui->UnFreezeUI();  // nothing frozen
  EXPECT_TRUE(fsm->IsShown("uisampledialog"));
}

// Freezing by type is much weaker than the global freeze: it switches the object off and on, while
// the form's active flag and its place among the shown forms do not change.
TEST_F(UIFSMManagerTest, FreezingOneFormTogglesItsObjectOnly) {
  Open<UISampleDialog>();
  ui->ShowUIForms<UISampleKeep>();  // still loading: not shown, ignored
  UISampleDialog* dialog = Form<UISampleDialog>();
  ui->FreezeUI<UISampleDialog>();
  ui->FreezeUI<UISampleKeep>();
  EXPECT_FALSE(dialog->transform()->ActiveSelf());
  EXPECT_TRUE(dialog->isActive());
  EXPECT_TRUE(fsm->IsShown("uisampledialog"));
  ui->UnFreezeUI<UISampleDialog>();
  EXPECT_TRUE(dialog->transform()->ActiveSelf());
}

// Both calls pass over forms that are not auto-cleared. For the others, closing leaves the form
// registered in the cache, and unloading removes it and destroys its object.
TEST_F(UIFSMManagerTest, CloseAllAndUnloadAllKeepFormsThatAreNotAutoCleared) {
  Open<UISampleKeep>();
  Open<UISampleDialog>();
  Open<uiloading>();
  ui->CloseAllUIForms();
  EXPECT_TRUE(fsm->IsShown("uisamplekeep"));
  EXPECT_TRUE(fsm->IsShown("uiloading"));
  EXPECT_FALSE(fsm->IsShown("uisampledialog"));
  EXPECT_NE(fsm->GetUIForm("uisampledialog"), nullptr);

  // A Ref can still be asked whether its object is alive after the destruction; a raw pointer
  // would dangle by then.
  engine::Ref<engine::GameObject> dialogObject = Form<UISampleDialog>()->transform();
  ui->ForceUnloadAllUIForms();
  EXPECT_EQ(fsm->GetUIForm("uisampledialog"), nullptr);
  EXPECT_FALSE(dialogObject.Alive());
  EXPECT_EQ(fsm->RegisteredKeys(), (std::vector<std::string>{"uisamplekeep", "uiloading"}));
  EXPECT_TRUE(fsm->IsShown("uisamplekeep"));
}

// Unloading has to undo everything the form gathered: object, registration, name, template,
// pictures and the extra loaders handed to it.
TEST_F(UIFSMManagerTest, ForceUnloadReleasesLoadersAndPicturesAndDestroysAtOnce) {
  Open<UISamplePage>();
  UISamplePage* page = Form<UISamplePage>();
  AssetFileLoader* extra = BundleResourceFunc::LoadUI("uisampledialog", nullptr);
  // From here the page holds the reference the test got from LoadUI. The test must not release it
  // itself; the unload does.
  ui->AddAssetFileLoader<UISamplePage>(extra);
  ASSERT_TRUE(RunUntil([&] { return extra->IsCompleted(); }));
  // Taken before the unload because the form is gone afterwards, and the page pointer must not be
  // used any more.
  engine::Ref<engine::GameObject> object = page->transform();
  EXPECT_TRUE(BundleLoaded("image/bg/common..bytes"));

  ui->ForceUnloadUI<UISamplePage>();
  EXPECT_FALSE(object.Alive()) << "destroyed at once";
  EXPECT_EQ(fsm->GetUIForm("uisamplepage"), nullptr);
  EXPECT_FALSE(fsm->IsShown("uisamplepage"));
  EXPECT_EQ(fsm->GetCurUIFormNamesBySta(), "");
  EXPECT_EQ(TemplateLoader("uisamplepage"), nullptr);
  EXPECT_EQ(TemplateLoader("uisampledialog"), nullptr) << "the extra loader went with it";
  EXPECT_FALSE(BundleLoaded("image/bg/common..bytes"));
  EXPECT_FALSE(BundleLoaded("ui/uisamplepage..bytes"));

  // Opening it again loads it afresh.
  int frames = 0;
  Open<UISamplePage>({}, &frames);
  // A form from the cache would reopen at once; three or more frames show that the mask, the
  // pictures and the template were gone through again.
  EXPECT_GE(frames, 3);
  EXPECT_NE(Form<UISamplePage>()->transform(), nullptr);
}

// Loaders can be attached to a key before any form has it. Doing so registers no form, and
// unloading the key still has to give the loaders back.
TEST_F(UIFSMManagerTest, ForceUnloadOfAKeyNeverOpenedOnlyReleasesItsExtraLoaders) {
  AssetFileLoader* extra = BundleResourceFunc::LoadUI("uisampledialog", nullptr);
  fsm->AddAssetFileLoader("uinosuchform", extra);
  ASSERT_TRUE(RunUntil([&] { return extra->IsCompleted(); }));
  ui->ForceUnloadUI("uinosuchform");
  // Collect clears out loaders nobody holds, so one still found afterwards would mean that a
  // reference was left behind.
  avg::KResourceModule::Collect();
  EXPECT_EQ(TemplateLoader("uisampledialog"), nullptr);
  EXPECT_TRUE(fsm->RegisteredKeys().empty());
}

TEST_F(UIFSMManagerTest, UnloadingAFormThatIsNotOnTopLeavesNoTraceInTheStackOrTheFrozenSet) {
  Open<UISampleStackA>();
  Open<UISampleStackB>();
  ui->ForceUnloadUI<UISampleStackA>();  // the close pops B, the unload takes A
  EXPECT_TRUE(fsm->StackedForms().empty());
  EXPECT_EQ(fsm->GetUIForm("uisamplestacka"), nullptr);
  // B was only closed, so it keeps its object in the cache; only A is unloaded.
  EXPECT_EQ(Form<UISampleStackB>()->transform()->Parent(), fsm->CacheLayer());

  Open<UISampleDialog>();
  ui->FreezeUI();
  // The form is unloaded while it sits in the frozen set. An entry left there would make the
  // unfreeze below bring back a form that no longer exists.
  ui->ForceUnloadUI<UISampleDialog>();
  EXPECT_FALSE(fsm->IsFrozen("uisampledialog"));
  ui->UnFreezeUI();
  EXPECT_FALSE(fsm->IsShown("uisampledialog"));
}

// Loads that cannot end as planned: the entry is dropped, the mask it faded
// in goes, and the next entry loads.
TEST_F(UIFSMManagerTest, QueueAlwaysReachesItsNextEntry) {
  // Each case queues a form whose template is missing, with a good one behind it, and disturbs the
  // first at a different stage. The good form must load every time.
  struct Case {
    const char* what;
    std::function<void()> disturb;  // what happens once the first form is on its way
    bool waitForTemplate;           // disturb once the template load has started
  };
  const Case cases[] = {
      {"template missing", [] {}, false},
      {"unloaded after its template load started", [&] { ui->ForceUnloadUI<UISampleBroken>(); }, true},
      {"unloaded during the mask fade", [&] { ui->ForceUnloadUI<UISampleBroken>(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui->ShowUIForms<UISampleBroken>();
    ui->ShowUIForms<UISampleDialog>();
    // Running marks the template load as started. The other branch stops after two frames, while
    // the mask is still fading in and the entry has not got that far.
    if (c.waitForTemplate) ASSERT_TRUE(RunUntil([&] { return fsm->FsmState() == avg::ENUM_UILOAD_STATE::Running; }));
    else rt->RunFrames(2);
    c.disturb();
    ASSERT_TRUE(RunUntil([&] { return fsm->IsPause(); }));
    ASSERT_NE(Form<UISampleDialog>(), nullptr);
    EXPECT_NE(Form<UISampleDialog>()->transform(), nullptr);
    EXPECT_EQ(fsm->GetUIForm("uisamplebroken"), nullptr) << "nothing left waiting for a load";
    EXPECT_FALSE(MaskObject()->ActiveSelf());
    // The dialog must be gone before the next case. If it stayed shown or cached, the next request
    // would not queue it, and the case would not test the entry behind the broken one.
    ui->ForceUnloadUI<UISampleDialog>();
  }
  EXPECT_GE(log->Count("[UIFSMManager] Load UI template failed: uisamplebroken"), 1);

  // A missing template is asked for again on the next request.
  ui->ShowUIForms<UISampleBroken>();
  // The failed form was dropped rather than left registered, so this request makes a new entry.
  EXPECT_EQ(fsm->QueueCount(), 1u);
  ASSERT_TRUE(RunUntil([&] { return fsm->IsPause(); }));
}

// Unloading a form does not take its entry out of the queue. The manager has to notice, when it
// reaches the entry, that the form it was made for is gone.
TEST_F(UIFSMManagerTest, FormUnloadedWhileQueuedIsNotLoadedAndARequestAfterwardsLoadsOnce) {
  ui->ShowUIForms<UISampleDialog>();
  ui->ShowUIForms<UISampleKeep>();
  ui->ForceUnloadUI<UISampleKeep>();
  ui->ShowUIForms<UISampleKeep>(std::any(5));  // a new form; the old entry is stale
  // The dialog, the stale entry and the new one. Both later entries carry the key "uisamplekeep",
  // so the key alone cannot tell them apart.
  EXPECT_EQ(fsm->QueueCount(), 3u);
  ASSERT_TRUE(RunUntil([&] { return fsm->IsPause(); }));
  UISampleKeep* keep = Form<UISampleKeep>();
  ASSERT_NE(keep->transform(), nullptr);
  EXPECT_EQ(keep->calls.collect, 1);
  EXPECT_EQ(keep->calls.display, 1);
  EXPECT_EQ(std::any_cast<int>(keep->data), 5);
  EXPECT_EQ(LayerOf(UIFormType::Menu)->ChildCount(), 1u) << "one instance";
  // Logged for the stale entry only; the new entry under the same key loads normally.
  EXPECT_EQ(log->Count("[UIFSMManager] Form unloaded before its load ended: uisamplekeep"), 1);
}

TEST_F(UIFSMManagerTest, UnloadBeforeItsPicturesWereAskedForTakesNoOneElsesPictures) {
  Open<UISampleShared>();  // holds the picture bundle
  ui->ShowUIForms<UISamplePage>();
  rt->RunFrames(2);  // the page's mask is fading in; its pictures are not asked for yet
  ui->ForceUnloadUI<UISamplePage>();
  ASSERT_TRUE(RunUntil([&] { return fsm->IsPause(); }));
  EXPECT_TRUE(BundleLoaded("image/bg/common..bytes"));
  // The one reference is the shared form's. Had the unload released pictures the page never asked
  // for, the count would be 0 and the shown form would lose its bundle.
  EXPECT_EQ(PictureLoader()->RefCount(), 1);
}

}  // namespace
}  // namespace formstest
