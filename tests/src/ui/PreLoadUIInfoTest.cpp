// The form load step: whether a form must wait for picture bundles, the
// count of their answers (failed ones included) and the template request.
#include "engine/assets/TemplateAsset.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/ui/PreLoadUIInfo.h"
#include "tests/src/ui/FormsFixture.h"

namespace formstest {
namespace {

using avg::BundleResourceFunc;
using avg::ENUM_RESTYPE;
using avg::LoadingState;
using avg::PreLoadUIInfo;

// Takes PreLoadUIInfo through its loading states with a form whose picture list the test chooses.
// CheckPreloadingState only decides whether there is something to wait for, PreLoad requests the
// picture bundles and completes on the last answer, and Do requests the template and reports it to
// a callback. The requests outlive the step and hold references on shared bundle loaders, so a
// test that asks for pictures must release them itself.
class PictureForm : public CountingForm {
 public:
  explicit PictureForm(std::optional<std::vector<std::string>> list) { pictures = std::move(list); }
};

class PreLoadUIInfoTest : public FormsTest {
 protected:
  // Releases once per entry, repeats included, because each request for a name holds its own
  // reference.
  static void ReleaseAll(const std::vector<std::string>& names) {
    for (const std::string& name : names) BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::image, name);
  }
};

TEST_F(PreLoadUIInfoTest, FormsWithoutPicturesAreCompleteWithoutARequest) {
  struct Case {
    const char* what;
    std::optional<std::vector<std::string>> list;
    LoadingState afterCheck;
  };
  // A missing list and an empty one count the same: nothing to wait for. With one bundle the state
  // is Loading although nothing has been requested yet.
  const Case cases[] = {
      {"no list", std::nullopt, LoadingState::Complete},
      {"empty list", std::vector<std::string>{}, LoadingState::Complete},
      {"one picture bundle", std::vector<std::string>{"image/bg/common"}, LoadingState::Loading},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PictureForm form(c.list);
    auto step = std::make_shared<PreLoadUIInfo>("pictureform", std::any(7));
    EXPECT_EQ(step->GetLoadingState(), LoadingState::NotLoading);
    EXPECT_EQ(std::any_cast<int>(step->UserData), 7);
    step->CheckPreloadingState(form);
    EXPECT_EQ(step->GetLoadingState(), c.afterCheck);
    EXPECT_FALSE(BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::image, "image/bg/common")) << "the check loads nothing";
    // Only the forms without pictures go on to PreLoad, so no bundle is requested here and none
    // needs releasing.
    if (!c.list || c.list->empty()) {
      step->PreLoad(form);
      EXPECT_EQ(step->GetLoadingState(), LoadingState::Complete);
    }
  }
}

TEST_F(PreLoadUIInfoTest, PicturesCompleteOnTheLastAnswerFailedOnesIncluded) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"two missing bundles before a real one", {"image/missing/one", "image/missing/two", "image/bg/common"}},
      {"the same bundle twice asks twice", {"image/bg/common", "image/bg/common"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PictureForm form(c.names);
    auto step = std::make_shared<PreLoadUIInfo>("pictureform", std::any());
    step->PreLoad(form);
    // Counts answers per list entry, not per bundle: a repeated name has one loader that counts
    // twice, so the number jumps from 0 to 2. Missing bundles must count as completed too, or the
    // first case would never reach 3.
    auto answered = [&] {
      int n = 0;
      for (const std::string& name : c.names) {
        avg::AssetBundleLoader* loader = BundleResourceFunc::GetABLoader(ENUM_RESTYPE::image, name);
        n += loader && loader->IsCompleted();
      }
      return n;
    };
    int frames = 0;
    // While the step is not complete, at least one answer must be outstanding. The limit of 100
    // frames turns a step that never completes into a failed check below instead of an endless
    // loop.
    while (step->GetLoadingState() != LoadingState::Complete && frames++ < 100) {
      EXPECT_LT(answered(), static_cast<int>(c.names.size()));
      rt->RunFrames(1);
    }
    EXPECT_EQ(step->GetLoadingState(), LoadingState::Complete);
    EXPECT_EQ(answered(), static_cast<int>(c.names.size()));
    // Reading two entries is fine because every case lists at least two names. Two requests for
    // one bundle leave a count of 2 on its loader.
    if (c.names[0] == c.names[1]) {
      EXPECT_EQ(BundleResourceFunc::GetABLoader(ENUM_RESTYPE::image, "image/bg/common")->RefCount(), 2);
    }
    ReleaseAll(c.names);
    // Holds only if every reference was given back, so it also checks that the step kept none
    // beyond those of the list.
    EXPECT_FALSE(BundleLoaded("image/bg/common..bytes"));
  }
}

TEST_F(PreLoadUIInfoTest, AnswersAfterTheStepIsGoneAreIgnored) {
  PictureForm form(std::vector<std::string>{"image/bg/common"});
  auto step = std::make_shared<PreLoadUIInfo>("pictureform", std::any());
  step->PreLoad(form);
  // Drops the step while its request is still running. The bundle loads all the same, and its
  // answer must not reach the destroyed step.
  step.reset();
  ASSERT_TRUE(RunUntil([] { return BundleLoaded("image/bg/common..bytes"); }));
  ReleaseAll({"image/bg/common"});
}

TEST_F(PreLoadUIInfoTest, DoRequestsTheTemplateAndAlwaysAnswers) {
  struct Case {
    const char* key;
    bool found;
  };
  for (const Case& c : {Case{"uisampledialog", true}, Case{"uinosuchform", false}}) {
    SCOPED_TRACE(c.key);
    auto step = std::make_shared<PreLoadUIInfo>(c.key, std::any());
    int calls = 0;
    std::string key;
    engine::GameObject* prefab = nullptr;
    // The callback writes to locals of this iteration, so the loop must not move on before it has
    // been called.
    avg::AssetFileLoader* loader = step->Do([&](const std::string& k, engine::GameObject* p) {
      ++calls;
      key = k;
      prefab = p;
    });
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(key, c.key);
    // A key without a template is still answered, with the same key and a null prefab.
    EXPECT_EQ(prefab != nullptr, c.found);
    if (prefab) {
      EXPECT_EQ(prefab->Name(), "UISampleDialog");
    }
    // The loader from Do is the caller's to release, found or not, and this comes after the last
    // use of the prefab.
    loader->Release();
  }
}

}  // namespace
}  // namespace formstest
