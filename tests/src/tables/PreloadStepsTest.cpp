/*
 * Drives the preload steps and the two queues that run them, with the static hooks of
 * PreloadBundleSource replaced by an in-memory fake. A step's Do() asks the source for a file or
 * bundle, the fake records the request, and the answer sets the step's state and calls its
 * handler, inside the call or later from Finish(). The first tests exercise single steps, and the
 * later ones let a queue call the steps frame by frame. In every test the fake is declared before
 * the steps or queue that use it, so it is destroyed after them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/TextAsset.h"
#include "src/assets/preload/AssetBundlePreLoadInfo.h"
#include "src/assets/preload/FilePreLoadInfo.h"
#include "src/assets/preload/GamePreloadAsyncSystem.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/assets/preload/PreloadBundleSource.h"
#include "tests/support/ScopedHook.h"

namespace avg {
namespace {

// In-memory bundles: table files by name and a set of opened bundles. Loads
// either answer inside the call or wait until Finish().
class FakeBundles {
 public:
  // Read at the moment of a request, so switching it later does not release answers already
  // waiting; those still need Finish().
  bool answerAtOnce = true;
  std::vector<std::string> byteFileRequests;
  std::vector<std::string> bundleRequests;
  std::set<std::string> opened;

  // The map holds raw pointers to the stored assets and would not release them itself.
  ~FakeBundles() {
    for (auto& [name, asset] : files_) engine::Asset::Destroy(asset);
  }

  // A text asset the way a bundle gives it.
  void AddFile(const std::string& name, std::vector<std::uint8_t> bytes) {
    engine::AssetParts parts;
    parts.Add(std::make_shared<engine::TextAsset>(name, std::move(bytes)));
    files_[name] = engine::Asset::Store(std::make_unique<engine::Asset>(name, name + ".bytes", "text", std::move(parts)),
                                        nullptr);
  }
  // The list is moved out before it runs, so a callback that requests another load adds to a fresh
  // list instead of growing the one being iterated. Such a new answer waits for the next Finish().
  void Finish() {
    auto pending = std::move(pending_);
    for (auto& p : pending) p();
  }
  // The type is part of the key, so an atlas named "common" and an effect named "common" count as
  // different bundles.
  static std::string Key(ENUM_RESTYPE type, const std::string& name) {
    return std::to_string(static_cast<int>(type)) + "/" + name;
  }

 private:
  // The hooks below capture this and are declared after these two members, so they are destroyed
  // before the data their lambdas use.
  std::map<std::string, engine::Asset*> files_;
  std::vector<std::function<void()>> pending_;
  // The source answers from the fake while it lives.
  testsupport::ScopedHook<PreloadBundleSource::LoadByteFileFn> loadByteFile_{
      PreloadBundleSource::LoadByteFile, [this](const std::string& name, auto done) {
        byteFileRequests.push_back(name);
        // The callback and name are captured by value because the answer may run after the request
        // has returned. The file is looked up when the answer runs, not when it is requested.
        auto answer = [this, name, done] {
          auto it = files_.find(name);
          if (it == files_.end()) done(false, ResourceObject());
          else done(true, ResourceObject(it->second));
        };
        if (answerAtOnce) answer();
        else pending_.push_back(answer);
      }};
  testsupport::ScopedHook<PreloadBundleSource::IsHasABLoaderFn> isHasABLoader_{
      PreloadBundleSource::IsHasABLoader,
      [this](ENUM_RESTYPE type, const std::string& name) { return opened.count(Key(type, name)) != 0; }};
  testsupport::ScopedHook<PreloadBundleSource::LoadAssetBundleFn> loadAssetBundle_{
      PreloadBundleSource::LoadAssetBundle, [this](ENUM_RESTYPE type, const std::string& name, auto done) {
        bundleRequests.push_back(name);
        opened.insert(Key(type, name));  // the loader exists from the request on
        // The name "missing" is reserved for a load that fails; any other name succeeds. Its key
        // has already been put in the opened set by then, so a failed bundle also counts as having
        // a loader.
        auto answer = [done, ok = name != "missing"] { done(ok); };
        if (answerAtOnce) answer();
        else pending_.push_back(answer);
      }};
};

TEST(PreloadStepsTest, TableFileStepLoadsItsBytefileAndPassesTheResultOn) {
  FakeBundles bundles;
  bundles.AddFile("roledata", {0, 0, 0, 0});
  struct Case {
    const char* name;
    bool atOnce;
    bool wantOk;
  };
  // The cases cover an answer inside Do(), an answer held until Finish(), and an unknown file. For
  // "nothere" the fake passes false with an empty ResourceObject, so the handler records (false,
  // false), and the step must still reach Complete.
  for (const Case& c : std::vector<Case>{{"roledata", true, true}, {"roledata", false, true}, {"nothere", true, false}}) {
    bundles.answerAtOnce = c.atOnce;
    std::vector<std::tuple<bool, bool>> results;
    FilePreLoadInfo step(ENUM_RESTYPE::bytefile, c.name,
                         [&](bool ok, const ResourceObject& loaded) {
                           results.emplace_back(ok, loaded.Get<engine::TextAsset>() != nullptr);
                         });
    EXPECT_EQ(step.GetState(), ENUM_PRELOAD_STATE::NonStart);
    step.Do();
    EXPECT_EQ(bundles.byteFileRequests.back(), c.name);
    if (!c.atOnce) {
      EXPECT_EQ(step.GetState(), ENUM_PRELOAD_STATE::Running) << c.name;
      EXPECT_TRUE(results.empty());
      bundles.Finish();
    }
    EXPECT_EQ(step.GetState(), ENUM_PRELOAD_STATE::Complete) << c.name;
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::make_tuple(c.wantOk, c.wantOk)) << c.name;
  }

  // Only bytefile steps load; any other kind starts and never completes.
  FilePreLoadInfo other(ENUM_RESTYPE::ui, "roledata", nullptr);
  // Counted after the loop's three requests, so the check below shows that Do() on the ui step
  // added none.
  const std::size_t requests = bundles.byteFileRequests.size();
  other.Do();
  EXPECT_EQ(other.GetState(), ENUM_PRELOAD_STATE::Running);
  EXPECT_EQ(bundles.byteFileRequests.size(), requests);

  // Without a handler the step still completes.
  FilePreLoadInfo quiet(ENUM_RESTYPE::bytefile, "roledata", nullptr);
  // Completes without Finish() because the last case of the loop left answerAtOnce true.
  quiet.Do();
  EXPECT_EQ(quiet.GetState(), ENUM_PRELOAD_STATE::Complete);
}

TEST(PreloadStepsTest, BundleStepCompletesAtOnceWhenTheBundleIsOpenAndOtherwiseWhenItReportsBack) {
  FakeBundles bundles;
  bundles.answerAtOnce = false;
  // Opened directly, without a request, so the step finds a loader and has nothing to wait for.
  bundles.opened.insert(FakeBundles::Key(ENUM_RESTYPE::ui, "uimask"));
  int handled = 0;
  AssetBundlePreLoadInfo open(ENUM_RESTYPE::ui, "uimask", [&] { ++handled; });
  open.Do();
  EXPECT_EQ(open.GetState(), ENUM_PRELOAD_STATE::Complete);
  EXPECT_TRUE(bundles.bundleRequests.empty());
  EXPECT_EQ(handled, 0) << "no load, no handler";

  for (const char* name : {"uitalk", "missing"}) {
    AssetBundlePreLoadInfo step(ENUM_RESTYPE::ui, name, [&] { ++handled; });
    step.Do();
    EXPECT_EQ(step.GetState(), ENUM_PRELOAD_STATE::Running) << name;
    bundles.Finish();
    EXPECT_EQ(step.GetState(), ENUM_PRELOAD_STATE::Complete) << name << ": a failed load completes too";
  }
  // One call from "uitalk" and one from "missing": the handler takes no result, so it cannot tell
  // success from failure.
  EXPECT_EQ(handled, 2);
}

// Both steps are destroyed at the end of the inner block while their answers still wait in the
// fake. Finish() then calls callbacks whose steps are gone, and these must neither touch the step
// nor reach its handler.
TEST(PreloadStepsTest, StepDroppedBeforeItsLoadReportsBackIsLeftAlone) {
  FakeBundles bundles;
  bundles.answerAtOnce = false;
  int handled = 0;
  {
    auto file = std::make_unique<FilePreLoadInfo>(ENUM_RESTYPE::bytefile, "roledata",
                                                  [&](bool, const ResourceObject&) { ++handled; });
    auto bundle = std::make_unique<AssetBundlePreLoadInfo>(ENUM_RESTYPE::ui, "uitalk", [&] { ++handled; });
    file->Do();
    bundle->Do();
  }
  bundles.Finish();  // the sanitizer catches any use of the dropped steps
  EXPECT_EQ(handled, 0);
}

TEST(PreloadStepsTest, SequentialQueueRunsRealStepsOneTransitionPerFrame) {
  FakeBundles bundles;
  bundles.opened.insert(FakeBundles::Key(ENUM_RESTYPE::atlas, "common"));
  bundles.AddFile("uitextdata", {0, 0, 0, 0});
  GamePreloadSystem queue;
  std::vector<std::tuple<int, int, int>> progress;
  int closes = 0;
  queue.AddPreLoadInfo(std::make_unique<FilePreLoadInfo>(ENUM_RESTYPE::bytefile, "uitextdata", nullptr));
  queue.AddPreLoadInfo(std::make_unique<AssetBundlePreLoadInfo>(ENUM_RESTYPE::atlas, "common"));
  queue.AddPreLoadInfo(std::make_unique<AssetBundlePreLoadInfo>(ENUM_RESTYPE::ui, "uitalk"));
  queue.SetRefreshViewEvent([&](int a, int b, int c) { progress.emplace_back(a, b, c); });
  queue.SetCloseViewEvent([&] { ++closes; });
  queue.StartPreload();
  int frames = 0;
  // The limit of 20 frames turns a queue that never closes into a failed check instead of an
  // endless loop.
  while (closes == 0 && frames < 20) {
    queue.UpdatePreload();
    ++frames;
  }
  EXPECT_EQ(frames, 6) << "each step: the frame of Do, then the frame of End";
  EXPECT_EQ(closes, 1);
  // The second number is the count of queued steps and the third the count that have ended, so
  // three steps give four reports, from 0 to 3.
  EXPECT_EQ(progress, (std::vector<std::tuple<int, int, int>>{{0, 3, 0}, {0, 3, 1}, {0, 3, 2}, {0, 3, 3}}));
  EXPECT_EQ(bundles.bundleRequests, (std::vector<std::string>{"uitalk"})) << "the open atlas is not loaded again";

  // Steps added after the close wait for the next start, with new handlers.
  queue.AddPreLoadInfo(std::make_unique<AssetBundlePreLoadInfo>(ENUM_RESTYPE::ui, "uimain"));
  for (int i = 0; i < 5; ++i) queue.UpdatePreload();
  EXPECT_EQ(bundles.bundleRequests.size(), 1u);
  EXPECT_EQ(closes, 1) << "the handlers were forgotten with the run";
  // Adding 10 tells the new handler from the old one: 1 + 10 gives 11, while a surviving old
  // handler would make it 12.
  queue.SetCloseViewEvent([&] { closes += 10; });
  queue.StartPreload();
  for (int i = 0; i < 2; ++i) queue.UpdatePreload();
  EXPECT_EQ(closes, 11);
  EXPECT_EQ(bundles.bundleRequests.back(), "uimain");
}

TEST(PreloadStepsTest, TheViewCallsReportAgainCloseAndForgetWithoutMovingTheQueue) {
  FakeBundles bundles;
  bundles.opened.insert(FakeBundles::Key(ENUM_RESTYPE::atlas, "common"));
  GamePreloadSystem queue;
  std::vector<std::tuple<int, int, int>> progress;
  int closes = 0;
  queue.ShowPreloadView();  // no handlers yet: nothing
  queue.ClosePreloadView();
  queue.AddPreLoadInfo(std::make_unique<AssetBundlePreLoadInfo>(ENUM_RESTYPE::atlas, "common"));
  // Two steps for the same open atlas are both kept, which is why the reports show a total of 2.
  queue.AddPreLoadInfo(std::make_unique<AssetBundlePreLoadInfo>(ENUM_RESTYPE::atlas, "common"));
  queue.SetRefreshViewEvent([&](int a, int b, int c) { progress.emplace_back(a, b, c); });
  queue.SetCloseViewEvent([&] { ++closes; });
  queue.StartPreload();
  queue.UpdatePreload();
  queue.UpdatePreload();  // the first step ends
  queue.ShowPreloadView();
  queue.ClosePreloadView();
  EXPECT_EQ(progress, (std::vector<std::tuple<int, int, int>>{{0, 2, 0}, {0, 2, 1}, {0, 2, 1}}))
      << "the view is shown again where the queue stands";
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(queue.IsPause()) << "closing the view leaves the queue running";
  // Drops both handlers while one step is left. Otherwise its end would add a report of {0, 2, 2}
  // and a second close.
  queue.ClearHandle();
  queue.UpdatePreload();
  queue.UpdatePreload();  // the last step ends: no handler hears it
  EXPECT_EQ(progress.size(), 3u);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(queue.IsPause());
}

TEST(PreloadStepsTest, AsynchronousQueueStartsEverythingQueuedInTheNextFrame) {
  FakeBundles bundles;
  bundles.answerAtOnce = false;
  GamePreloadAsyncSystem queue;
  queue.AddPreLoadInfo(ENUM_RESTYPE::role, "role/garv/body");
  // A deliberate duplicate: three steps are queued, but only two bundle requests may result.
  queue.AddPreLoadInfo(ENUM_RESTYPE::role, "role/garv/body");
  queue.AddPreLoadInfo(ENUM_RESTYPE::effect, "common");
  EXPECT_TRUE(bundles.bundleRequests.empty()) << "nothing starts before the tick";
  queue.Update();
  // The second step for the same bundle finds the loader the first made.
  EXPECT_EQ(bundles.bundleRequests, (std::vector<std::string>{"role/garv/body", "common"}));
  // The loads are still unanswered here, so a second tick must not start the same steps again.
  queue.Update();
  EXPECT_EQ(bundles.bundleRequests.size(), 2u);
  bundles.Finish();  // the started steps are still alive when their loads report back
}

}  // namespace
}  // namespace avg
