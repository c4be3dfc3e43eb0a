/*
 * Drives asynchronous file reads through real frames of a runtime. A test writes a file, starts a
 * request on its path, and lets `rt` run frames before it looks at the result. Success, the bytes
 * and the error text are judged after that, either directly on the request or from a routine that
 * awaits it.
 */
#include <memory>
#include <string>

#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/File.h"
#include "engine/platform/FileRequest.h"

using engine::File;
using engine::FileRequest;

namespace platformtest {
namespace {

struct Host : engine::Component {};

class FileRequestTest : public TempDirTest {
 protected:
  engine::Runtime rt;
};

TEST_F(FileRequestTest, CompletesOnTheNextFrameWithTheBytes) {
  std::string path = PathOf("bank.acb");
  // The length is given because a plain literal would end at the embedded zero, hiding a read that
  // stops there.
  ASSERT_TRUE(File::WriteText(path, std::string("ab\0c", 4)));
  struct Case {
    const char* name;
    std::string request;
  };
  const Case cases[] = {{"plain path", path}, {"file url", "file://" + path}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int callbacks = 0;
    auto req = FileRequest::Start(c.request);
    req->OnCompleted([&](engine::AsyncOperation& op) {
      ++callbacks;
      EXPECT_TRUE(op.Ok());
    });
    // Starting completes nothing yet, which leaves time to register the callback above.
    EXPECT_FALSE(req->IsDone());
    EXPECT_EQ(callbacks, 0);
    rt.RunFrames(1);
    EXPECT_TRUE(req->IsDone());
    EXPECT_TRUE(req->Ok());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(req->Path(), path);
    EXPECT_EQ(req->Text(), std::string("ab\0c", 4));
    EXPECT_EQ(req->Error(), "");
    EXPECT_EQ(req->Progress(), 1.0f);
    auto bytes = req->TakeBytes();
    EXPECT_EQ(bytes.size(), 4u);
  }
}

TEST_F(FileRequestTest, ReadsTheFileAsItIsWhenTheRequestCompletes) {
  std::string path = PathOf("late");
  // No file exists at this point, so a read made during Start would fail.
  auto req = FileRequest::Start(path);
  ASSERT_TRUE(File::WriteText(path, "written after the start"));
  rt.RunFrames(1);
  ASSERT_TRUE(req->Ok());
  EXPECT_EQ(req->Text(), "written after the start");
}

TEST_F(FileRequestTest, AnUnreadablePathCompletesNotOkWithAnErrorText) {
  // The second path exists but is a folder, so existence alone is not enough.
  const std::string paths[] = {PathOf("missing.acb"), dir};
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    int warnings = Warnings();
    auto req = FileRequest::Start(p);
    rt.RunFrames(1);
    EXPECT_TRUE(req->IsDone());
    EXPECT_FALSE(req->Ok());
    EXPECT_TRUE(req->Bytes().empty());
    EXPECT_NE(req->Error().find(p), std::string::npos);
    EXPECT_GT(Warnings(), warnings);
  }
}

TEST_F(FileRequestTest, ARoutineCanAwaitTheRequest) {
  std::string path = PathOf("f");
  ASSERT_TRUE(File::WriteText(path, "xyz"));
  auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
  std::string got;
  std::uint64_t frameStarted = rt.FrameCount();
  std::uint64_t frameDone = 0;
  // The path is a by-value parameter, kept in the coroutine's own frame across the await. The two
  // references point at locals that outlive the frames run below.
  host->StartRoutine([](std::string p, std::string& out, std::uint64_t& done) -> engine::Routine {
    auto req = FileRequest::Start(p);
    co_await req;
    out = req->Text();
    done = engine::Time::FrameCount();
  }(path, got, frameDone));
  rt.RunFrames(3);
  EXPECT_EQ(got, "xyz");
  EXPECT_GT(frameDone, frameStarted);
}

}  // namespace
}  // namespace platformtest
