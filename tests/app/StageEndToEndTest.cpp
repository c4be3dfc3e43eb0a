// The sample's stage played by the program: a new game from the title, and
// a screenshot a few seconds into the prologue shows the night jetty behind
// the open talk window. A packed scene without the stage's objects gets them
// (tests/src/stage/StageScene.h), so the stage is checked either way.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/PlayerRun.h"
#include "engine/assets/PictureCodec.h"
#include "tests/src/stage/StageScene.h"

namespace {

namespace fs = std::filesystem;
using avgtest::PlayerRequest;
using avgtest::PlayerResult;

class StageEndToEnd : public avgtest::PlayerRunTest {
 protected:
  // The packed sample, or a copy whose scene has the stage's objects.
  std::string PackedWithStage() {
    bool changed = false;
    const std::string scene = stagetest::StageSceneText(std::string(AVG_PACKED_DIR) + "/Scenes/Main.scene.json", &changed);
    if (!changed) return AVG_PACKED_DIR;
    const fs::path copy = dir / "packed";
    fs::copy(AVG_PACKED_DIR, copy, fs::copy_options::recursive);
    std::ofstream(copy / "Scenes/Main.scene.json") << scene;
    return copy.string();
  }
  static std::shared_ptr<engine::Texture> ReadShot(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return engine::PictureCodec::Decode(bytes, "shot", file.string());
  }
};

struct Rgb {
  int r, g, b;
};
Rgb At(const engine::Texture& shot, int x, int y) {
  const std::vector<std::uint8_t>& px = shot.Pixels();
  const std::size_t i = (static_cast<std::size_t>(y) * shot.Width() + x) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

TEST_F(StageEndToEnd, MidStoryTheBackgroundShowsBehindTheTalkWindow) {
  const fs::path shot = dir / "story.png";
  PlayerRequest request;
  request.packedDir = PackedWithStage();
  request.frames = 900;
  // The prologue's first batch fades the jetty in over a second and opens the
  // talk window; its first line then types.
  request.script = "click BtnPreClick\nclick BtnList/BtnStart\nwait 150\nscreenshot " + shot.string() + "\n";
  request.args = {"--verbose"};
  const PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  EXPECT_TRUE(run.Has("Process 10 entered")) << run.Describe();
  EXPECT_FALSE(run.Has("[BackCanvasComponent]")) << "the stage has what it needs\n" << run.Describe();
  ASSERT_TRUE(fs::exists(shot)) << run.Describe();
  auto picture = ReadShot(shot);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Width(), 1280);
  ASSERT_EQ(picture->Height(), 720);

  // The night sky over the marsh: dark, bluish, not the black of an empty stage.
  const Rgb sky = At(*picture, 640, 60);
  EXPECT_GT(sky.b, sky.r) << sky.r << "," << sky.g << "," << sky.b;
  EXPECT_GE(sky.b, 20);
  // The jetty's lantern glows amber.
  const Rgb lantern = At(*picture, 483, 325);
  EXPECT_GT(lantern.r, 200) << lantern.r << "," << lantern.g << "," << lantern.b;
  EXPECT_GT(lantern.r, lantern.b + 60);
  // The talk window covers the bottom of the stage: there the frame is not
  // the picture's dark water alone (many colours: panel, plate, text).
  std::set<std::uint32_t> colours;
  for (int y = 560; y < 710; y += 3)
    for (int x = 100; x < 1180; x += 3) {
      const Rgb c = At(*picture, x, y);
      colours.insert(static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b);
    }
  EXPECT_GE(colours.size(), 60u) << "the talk window and its text";
}

}  // namespace
