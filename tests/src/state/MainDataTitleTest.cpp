// The whole start-up road on the sample data the build packs, over a data
// folder whose main data file is damaged: the game reaches the title with
// the backup's state, the damaged file kept aside, and writes a whole file
// when it stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/File.h"
#include "engine/platform/Platform.h"
#include "engine/render/Display.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/MainScene.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/state/GameDataSystem.h"
#include "tests/src/state/MainDataGolden.h"
#include "tests/support/TestSupport.h"

namespace statetest {
namespace {

namespace fs = std::filesystem;

// The build's packed sample (the test depends on the packing step).
std::string PackedSample() { return AVG_PACKED_DIR; }

TEST(MainDataTitleTest, ADamagedMainDataFileStillReachesTheTitleWithTheBackupsState) {
  const std::string packed = PackedSample();
  ASSERT_TRUE(fs::exists(packed + "/Scenes")) << "the packed sample is not built at " << packed;
  const std::string root = testsupport::MakeTempDir("maindata-title");
  ASSERT_FALSE(root.empty());
  const std::string dataDir = root + "/bytefiles/android";
  fs::create_directories(dataDir);
  const GoldenFile g = Golden();
  // Only the first g.midString bytes of the golden file are kept, so the record stops before its
  // end. The same buffer is compared later with the file set aside.
  const Bytes damaged(g.bytes.begin(), g.bytes.begin() + static_cast<std::ptrdiff_t>(g.midString));
  ASSERT_TRUE(engine::File::WriteBytes(dataDir + "/maindata.bytes", damaged));
  avg::GameMainData good;
  // The backup is a whole record with its own player name, so the name found at the title tells
  // which file the state came from.
  good.PlayerName = "Bak";
  ASSERT_TRUE(engine::File::WriteBytes(dataDir + "/maindata.bytes.bak", WriteRecord(good)));

  // Capturing begins before anything is started, because the damage report counted below is logged
  // on the way to the title.
  testsupport::LogCapture log;
  auto rt = std::make_unique<engine::Runtime>();
  engine::PlatformOptions options;
  // The option takes the root, while the files above lie under bytefiles/android inside it; the
  // game adds that part of the path itself.
  options.dataDir = root;
  options.packedDir = packed;
  options.resourcesDir = AVG_RESOURCES_DIR;
  options.seed = 7;
  engine::Platform::Init(options);
  engine::Input::Install(*rt);
  auto audio = std::make_unique<engine::AudioSystem>(engine::AudioOutputMode::HeadlessPull);
  engine::DisplayOptions displayOptions;
  displayOptions.headless = true;
  auto display = std::make_unique<engine::Display>(displayOptions);
  display->Install(*rt);
  auto render = std::make_unique<engine::RenderSystem>(display->Frame());
  render->Install(*rt);
  avg::RegisterGameScenes(*rt);
  ASSERT_NE(rt->LoadScene(avg::kMainSceneName), nullptr);

  const int home = static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld);
  // Process() is tested for null before it is asked for its type, so the condition can be polled
  // from the first frame on.
  auto atTitle = [&] { return avg::GameEntry::Process() && avg::GameEntry::Process()->CurrentProcessType() == home; };
  // The loop gives up after 30 * 90 = 2700 frames, so a start-up that never arrives fails the
  // assertion below instead of hanging the run.
  for (int frame = 0; frame < 30 * 90 && !atTitle(); ++frame) rt->RunFrames(1);
  ASSERT_TRUE(atTitle()) << "the title is reached";
  avg::GameDataSystem* data = avg::GameEntry::GameDataManager();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetMainDataPlayerName(), "Bak") << "the backup's state";
  int errors = 0;
  // Each comparison adds 0 or 1, and both the kind and the text must match, so a warning with the
  // same words does not count.
  for (const auto& line : log.lines)
    errors += line.kind == engine::LogKind::Error && line.text.find("maindata.bytes is damaged") != std::string::npos;
  EXPECT_EQ(errors, 1);
  // ReadBytes gives an empty optional when it has nothing to return, which differs from the
  // wrapped bytes, so one comparison covers both existence and content.
  EXPECT_EQ(engine::File::ReadBytes(dataDir + "/maindata.bytes.corrupt"), std::optional<Bytes>(damaged));

  // The render system was built from the display's frame, so it is released before the display.
  render.reset();
  display.reset();
  audio.reset();
  engine::Platform::Shutdown();
  rt.reset();  // the game stops and writes its main data
  // The file is read only after the runtime is gone, since the write under test happens while it
  // stops.
  auto written = engine::File::ReadBytes(dataDir + "/maindata.bytes");
  ASSERT_TRUE(written);
  const avg::GameMainData back = ReadRecord(*written);
  EXPECT_EQ(back.PlayerName, "Bak");
  EXPECT_TRUE(std::find(back.UnlockBgmList.begin(), back.UnlockBgmList.end(), 1u) != back.UnlockBgmList.end())
      << "the title music's unlock reached the file";
  // With an error code the removal does not throw, so a failed clean-up cannot fail the test.
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
}  // namespace statetest
