// End to end over the sample, headless with an input script: the title's
// "about the story" button opens the window written in Lua, whose texts come
// from the translation table; its "More" button turns the page, "Close"
// closes it, and it opens again on its first page. The panel fades in at its
// first opening; the close button goes through the module object.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayerRun.h"
#include "app/Screenshot.h"
#include "engine/assets/PictureCodec.h"
#include "engine/render/Texture.h"

namespace {

using avgtest::ReadPng;

namespace fs = std::filesystem;

// The colour at a point, 0xRRGGBB.
std::uint32_t At(const engine::Texture& t, int x, int y) {
  const std::uint8_t* p = &t.Pixels()[(static_cast<std::size_t>(y) * t.Width() + x) * 4];
  return (p[0] << 16) | (p[1] << 8) | p[2];
}

class LuaWindowRun : public avgtest::PlayerRunTest {};

TEST_F(LuaWindowRun, TheAboutWindowOpensFromTheTitleTurnsItsPageAndCloses) {
  const fs::path shots = dir / "shots";
  fs::create_directories(shots);
  const auto shot = [&](const char* name) { return "screenshot " + (shots / name).string() + "\n"; };
  std::string script = "click BtnPreClick\nwait 60\n" + shot("title.png") + "click BtnAbout\nwait 10\n" +
                       shot("fading.png") + "wait 15\n" + shot("open.png") + "click AboutStory/Panel/BtnMore\nwait 5\n" + shot("more.png") +
                       "click AboutStory/Panel/BtnClose\nwait 5\n" + shot("closed.png") +
                       "click BtnAbout\nwait 10\n" + shot("again.png");
  avgtest::PlayerRequest request;
  request.frames = 900;
  request.script = script;
  request.args = {"--verbose"};
  const avgtest::PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  ASSERT_TRUE(run.Has("script.txt: done at frame")) << run.Describe();
  EXPECT_TRUE(run.Has("Init Window=AboutStory")) << run.Describe();
  EXPECT_TRUE(run.Has("Init Lua Script=UI/AboutStory/AboutStory")) << run.Describe();
  EXPECT_FALSE(run.Has("Lua error")) << run.Describe();
  EXPECT_FALSE(run.Has("[LuaUIController]")) << run.Describe();
  EXPECT_FALSE(run.Has("[UIModule]")) << run.Describe();

  std::shared_ptr<engine::Texture> title = ReadPng(shots / "title.png");
  std::shared_ptr<engine::Texture> fading = ReadPng(shots / "fading.png");
  std::shared_ptr<engine::Texture> open = ReadPng(shots / "open.png");
  std::shared_ptr<engine::Texture> more = ReadPng(shots / "more.png");
  std::shared_ptr<engine::Texture> closed = ReadPng(shots / "closed.png");
  std::shared_ptr<engine::Texture> again = ReadPng(shots / "again.png");
  ASSERT_TRUE(title && fading && open && more && closed && again);
  // The panel fades in as the window first opens: part way, it is neither
  // the title behind it nor the finished panel.
  EXPECT_NE(At(*fading, 640, 270), At(*title, 640, 270));
  EXPECT_NE(At(*fading, 640, 270), At(*open, 640, 270));
  // The panel covers the middle of the screen while the window is open.
  EXPECT_NE(At(*title, 640, 270), At(*open, 640, 270));
  EXPECT_EQ(At(*closed, 640, 270), At(*title, 640, 270));
  // The page turned: the body's row differs between the first and second page.
  bool differs = false;
  for (int x = 300; x < 980 && !differs; x += 2)
    for (int y = 280; y < 440 && !differs; y += 2) differs = At(*open, x, y) != At(*more, x, y);
  EXPECT_TRUE(differs) << "the second page shows another text";
  // Opened again, it is back on its first page.
  bool same = true;
  for (int x = 300; x < 980 && same; x += 2)
    for (int y = 280; y < 440 && same; y += 2) same = At(*open, x, y) == At(*again, x, y);
  EXPECT_TRUE(same);
}

}  // namespace
