// The program's log file: a failing write is told once on standard error (and
// once more when writing works again), and the file never grows past its cap.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class LogFile : public testing::Test {
 protected:
  fs::path dir;
  LogLevel console = LogLevel::Info;

  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "avg_log_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    console = Log::ConsoleLevel();
    Log::SetConsoleLevel(LogLevel::Error);  // the lines below go to the file only
  }
  void TearDown() override {
    Log::SetFile("");
    Log::SetFileCap(0);
    Log::SetConsoleLevel(console);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

TEST_F(LogFile, AFullFileRotatesToOneOldFileAndGoesOn) {
  const fs::path path = dir / "avgplayer.log";
  Log::SetFileCap(256);
  ASSERT_TRUE(Log::SetFile(path.string()));
  // Each line is "[I] line NN ....\n", 40 bytes: six fit under the cap.
  auto line = [](int i) {
    std::string text = "line " + std::to_string(10 + i) + " ";
    return text + std::string(40 - 4 - 1 - text.size(), '.');
  };
  for (int i = 0; i < 20; ++i) Log::Info(line(i));
  Log::Flush();
  const std::string current = ReadAll(path);
  const std::string old = ReadAll(path.string() + ".old");
  EXPECT_LE(current.size(), 256u);
  EXPECT_LE(old.size(), 256u);
  EXPECT_FALSE(old.empty());
  // The newest line is in the file, the ones just before it in .old; the
  // first ones went with the .old they were in.
  EXPECT_NE(current.find(line(19)), std::string::npos) << current;
  EXPECT_EQ(current.find(line(0)), std::string::npos) << current;
  EXPECT_EQ(old.find(line(0)), std::string::npos) << old;
  EXPECT_NE(old.find(line(18 - CountOf(current, "\n"))), std::string::npos) << old;
  // Lines are never split across the two files.
  EXPECT_EQ(current.back(), '\n');
  EXPECT_EQ(old.back(), '\n');
  EXPECT_EQ(current.size() % 40, 0u);
  EXPECT_EQ(old.size() % 40, 0u);
  EXPECT_FALSE(fs::exists(path.string() + ".old.old"));
}

TEST_F(LogFile, AnExistingFileOverTheCapRotatesAtTheFirstLine) {
  const fs::path path = dir / "avgplayer.log";
  std::ofstream(path) << std::string(1000, 'x') << "\n";
  Log::SetFileCap(256);
  ASSERT_TRUE(Log::SetFile(path.string()));
  Log::Info("after the start");
  Log::Flush();
  EXPECT_EQ(ReadAll(path), "[I] after the start\n");
  EXPECT_EQ(ReadAll(path.string() + ".old").size(), 1001u);
}

TEST_F(LogFile, AWriteErrorIsToldOnceOnStandardError) {
  // A device that is always full: every write fails with ENOSPC.
  ASSERT_TRUE(Log::SetFile("/dev/full"));
  testing::internal::CaptureStderr();
  // One line a frame, each frame's lines written at its end.
  for (int i = 0; i < 5; ++i) {
    Log::Info("lost line");
    Log::Flush();
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountOf(err, "Log file /dev/full: a write failed"), 1) << err;
  EXPECT_EQ(CountOf(err, "\n"), 1) << err;
  EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
}

TEST_F(LogFile, AWriteErrorAndTheRecoveryAreToldOnceEach) {
  const fs::path path = dir / "avgplayer.log";
  ASSERT_TRUE(Log::SetFile(path.string()));
  // Enough in the file that the limit below leaves room for the message on
  // standard error (captured through a file, under the same limit).
  for (int i = 0; i < 100; ++i) Log::Info("before");
  Log::Flush();
  const std::size_t size = fs::file_size(path);
  // A file size limit just above what is there makes the next write stop
  // short and the ones after it fail (EFBIG), as a quota would; lifting it
  // lets them work again.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore {}, previous{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
  rlimit low = saved;
  low.rlim_cur = size + 4;
  testing::internal::CaptureStderr();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
  for (int i = 0; i < 3; ++i) {
    Log::Info("this line does not fit");
    Log::Flush();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  Log::Info("after");
  Log::Info("after again");
  Log::Flush();
  const std::string err = testing::internal::GetCapturedStderr();
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(CountOf(err, ": a write failed"), 1) << err;
  EXPECT_EQ(CountOf(err, ": writing again"), 1) << err;
  EXPECT_LT(err.find(": a write failed"), err.find(": writing again")) << err;
  const std::string text = ReadAll(path);
  EXPECT_NE(text.find("[I] before\n"), std::string::npos) << text;
  // The part of a line that fitted is ended before the next line.
  EXPECT_NE(text.find("[I] before\n[I] \n[I] after\n[I] after again\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("does not fit"), std::string::npos) << text;
}

// Lines wait to be written together; an error line takes every line before
// it to the file at once, in order.
TEST_F(LogFile, AnErrorLineWritesEveryLineBeforeItAtOnce) {
  const fs::path path = dir / "avgplayer.log";
  ASSERT_TRUE(Log::SetFile(path.string()));
  Log::Info("first");
  Log::Warning("second");
  Log::Debug("third");
  Log::Error("the error");
  EXPECT_EQ(ReadAll(path), "[I] first\n[W] second\n[D] third\n[E] the error\n");
  Log::Info("after");
  Log::Flush();
  EXPECT_EQ(ReadAll(path), "[I] first\n[W] second\n[D] third\n[E] the error\n[I] after\n");
}

// However the process ends, the lines it wrote reach the file, in order:
// at exit, and when it crashes.
TEST_F(LogFile, EveryLineReachesTheFileWhenTheProcessExitsOrCrashes) {
  struct Case {
    const char* what;
    void (*end)();
  };
  const Case cases[] = {
      {"exit", [] { std::exit(0); }},
      {"abort", [] { std::abort(); }},
      {"segmentation fault", [] { raise(SIGSEGV); }},
      {"floating-point fault", [] { raise(SIGFPE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = dir / (std::string(c.what) + ".log");
    EXPECT_EXIT(
        {
          Log::SetFile(path.string());
          for (int i = 0; i < 50; ++i) Log::Info("line " + std::to_string(i));
          Log::Warning("the last line");
          c.end();
        },
        [](int) { return true; }, "");
    std::string expected;
    for (int i = 0; i < 50; ++i) expected += "[I] line " + std::to_string(i) + "\n";
    expected += "[W] the last line\n";
    EXPECT_EQ(ReadAll(path), expected);
  }
}

TEST_F(LogFile, ANewFileStartsWithNoFailureToldAndAnUnopenableOneIsRefused) {
  EXPECT_FALSE(Log::SetFile((dir / "no" / "such" / "folder.log").string()));
  ASSERT_TRUE(Log::SetFile("/dev/full"));
  testing::internal::CaptureStderr();
  Log::Info("lost");
  ASSERT_TRUE(Log::SetFile("/dev/full"));  // opened again: a new failure is told again
  Log::Info("lost again");
  Log::Flush();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountOf(err, "a write failed"), 2) << err;
}

}  // namespace
