// What the render layer keeps for a run ends with its runtime.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/PostEffect.h"
#include "engine/render/TextRenderer.h"

namespace {

using engine::Camera;
using engine::Display;
using engine::Font;
using engine::GameObject;
using engine::Log;
using engine::LogLevel;
using engine::Runtime;
using engine::TextRenderer;

// A font from the machine, or null when none is installed.
std::shared_ptr<const Font> MachineFont() {
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    auto font = std::make_shared<Font>();
    font->name = path;
    font->bytes = std::make_shared<const engine::FontBytes>(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    return font;
  }
  return nullptr;
}

// A pair of steps around the end of a run: leave fills some state and check looks for traces of
// it. An ASSERT that fails in leave returns from that lambda only, so check still runs.
struct Case {
  std::string name;
  std::function<void(Runtime&)> leave;  // in the first run
  std::function<void(Runtime&)> check;  // in a runtime made after it ended, at the same address
};

TEST(RenderRunEnd, ARuntimeAfterAnotherStartsWithNothingOfTheFirst) {
  // These live outside the runtime on purpose, so that a case can carry an object from the first
  // run into the second.
  std::shared_ptr<const Font> font;
  std::unique_ptr<GameObject> prototype;
  Camera* kept = nullptr;
  std::unique_ptr<Display> display;
  int presented = 0;
  const std::vector<Case> cases = {
      {"the shared text renderer forgets the run's font and pictures",
       [&](Runtime&) {
         font = MachineFont();
         // Without a machine font nothing is rendered, and check then tests only the empty
         // counters.
         if (!font) return;
         TextRenderer::Shared().SetDefaultFont(font);
         ASSERT_TRUE(TextRenderer::Shared().Render(nullptr, 20, 0, "run"));
         ASSERT_GT(TextRenderer::Shared().CachedPictures(), 0u);
       },
       [&](Runtime&) {
         EXPECT_EQ(TextRenderer::Shared().CachedPictures(), 0u);
         EXPECT_EQ(TextRenderer::Shared().RenderCount(), 0u);
         if (font) {
           // The old font is still held here, so its address cannot have been reused and comparing
           // pointers is reliable.
           EXPECT_NE(TextRenderer::Shared().DefaultFont(), font.get());
         }
       }},
      {"a font without data is reported again",
       [&](Runtime&) {
         // A font whose bytes were never set, which is what triggers the warning.
         auto empty = std::make_shared<Font>();
         empty->name = "hollow";
         font = empty;
         TextRenderer::Shared().Width(font.get(), 20, 0, "x");
         // The first Width call may warn; clearing the counts after it means only a repeated
         // warning would be seen.
         Log::ResetCounts();
         TextRenderer::Shared().Width(font.get(), 20, 0, "x");
         ASSERT_EQ(Log::Count(LogLevel::Warning), 0) << "once per run";
       },
       [&](Runtime&) {
         Log::ResetCounts();
         TextRenderer::Shared().Width(font.get(), 20, 0, "x");
         EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
       }},
      {"a shader with no pass is reported again",
       [](Runtime&) {
         std::uint8_t px[4] = {};
         engine::PostEffects::Apply(engine::Material("NoSuchPass"), px, 1, 1);
         Log::ResetCounts();
         engine::PostEffects::Apply(engine::Material("NoSuchPass"), px, 1, 1);
         ASSERT_EQ(Log::Count(LogLevel::Warning), 0) << "once per run";
       },
       [](Runtime&) {
         std::uint8_t px[4] = {};
         Log::ResetCounts();
         EXPECT_FALSE(engine::PostEffects::Apply(engine::Material("NoSuchPass"), px, 1, 1));
         EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
         // The reported names are forgotten with the run, but the registered passes must survive
         // it.
         EXPECT_NE(engine::PostEffects::Find("ColorMix"), nullptr) << "the passes are the program's";
       }},
      {"the run's cameras leave the list, a prototype's stays and never draws",
       [&](Runtime&) {
         GameObject::Create("Scene camera")->AddComponent<Camera>();
         // A detached object belongs to this unique_ptr and not to the runtime's scene, so its
         // camera outlives the run.
         prototype = GameObject::CreateDetached("Camera prototype");
         kept = prototype->AddComponent<Camera>();
       },
       [&](Runtime&) {
         // Every still lists the prototype's camera, while AllCameras leaves it out because its
         // object is in no scene.
         EXPECT_EQ(Camera::Every(), std::vector<Camera*>{kept});
         EXPECT_TRUE(Camera::AllCameras().empty());
         auto* own = GameObject::Create("Own camera")->AddComponent<Camera>();
         EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{own});
       }},
      {"a display kept past its run leaves the next runtime alone",
       [&](Runtime& rt) {
         engine::DisplayOptions o;
         o.headless = true;
         display = std::make_unique<Display>(o);
         display->Install(rt);
         rt.RunFrames(2);
         ASSERT_EQ(display->PresentedFrames(), 2);
       },
       [&](Runtime& rt) {
         int frames = 0;
         rt.AddFrameHook(engine::FramePhase::EndOfFrame, [&frames] { ++frames; }, 1000);
         rt.RunFrames(1);
         presented = display->PresentedFrames();
         display.reset();  // must not remove the hook of the same id in this runtime
         rt.RunFrames(2);
         // The display was installed in the first runtime only, so its count stays at 2 while this
         // one runs a frame. The new hook sees 1 + 2 = 3 frames, which shows that destroying the
         // display did not unhook it.
         EXPECT_EQ(presented, 2);
         EXPECT_EQ(frames, 3);
       }},
  };
  // An optional builds its value in its own storage, so both runtimes of a case have the same
  // address. State keyed by that address would wrongly pass for the new runtime's own.
  std::optional<Runtime> rt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt.emplace();
    c.leave(*rt);
    rt.reset();
    rt.emplace();
    c.check(*rt);
    rt.reset();
    // Clears what the case carried over, after its second runtime has ended, so the next case
    // starts with nothing held.
    prototype.reset();
    display.reset();
    font.reset();
  }
}

}  // namespace
