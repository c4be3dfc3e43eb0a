// The sample content packed by avgpack and loaded back the way the game's
// loaders will: the manifest first, every dependency before the bundle that
// needs it, then the template, instantiated and drawn.
#include <algorithm>

#include "PackerFixture.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "tools/tables/TableWriter.h"
#if AVG_TEST_DRAW
#include "engine/draw/RenderSystem.h"
#include "engine/render/Painter.h"
#endif

namespace packertest {
namespace {

using engine::Asset;
using engine::AssetBundle;

// Loads bundles of the packed sample and checks that names, manifest, pictures, atlas and template
// fit together. The manifest comes first, because it gives the dependencies that must be open
// before a template's bundle is loaded. The packed folder is shared between tests, so they must
// leave its files as they are. The last test does pack into it again, but expects that run to
// write nothing.
const char* kBundles = "Bundles/Android/";

// Adds manifest-driven loading to the shared packed folder and records the order in which bundles
// were asked for.
class SampleContentTest : public PackedSampleTest {
 protected:
  // Loads a bundle by the name the manifest gives, dependencies first.
  AssetBundle* LoadWithDependencies(const engine::AssetBundleManifest& m, const std::string& name) {
    // The manifest's order is used as it stands. Each name is recorded before its load, so after a
    // failure the last entry in loadOrder is the bundle that did not open.
    for (const auto& dep : m.GetAllDependencies(name)) {
      loadOrder.push_back(dep);
      if (!Open(kBundles + dep)) return nullptr;
    }
    loadOrder.push_back(name);
    return Open(kBundles + name);
  }
  std::shared_ptr<engine::AssetBundleManifest> Manifest() {
    AssetBundle* b = Open(std::string(kBundles) + "Android");
    if (!b) return nullptr;
    Asset* a = b->LoadAsset(engine::AssetBundleManifest::kAssetName);
    // Gives null when the bundle or its asset is missing, so callers have to check before use.
    return a ? a->Get<engine::AssetBundleManifest>() : nullptr;
  }

  // Filled by LoadWithDependencies and never cleared, so one load per test keeps it readable.
  std::vector<std::string> loadOrder;
};

TEST_F(SampleContentTest, BundlesCarryTheFileNamesTheLoadersAskFor) {
  ASSERT_TRUE(report.Ok());
  for (const char* f : {"Bundles/Android/Android", "Bundles/Android/atlas/common..bytes",
                        "Bundles/Android/atlas/common.spriteatlas.bytes", "Bundles/Android/image/bg/common..bytes",
                        "Bundles/Android/ui/uitest..bytes"}) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(fs::is_regular_file(out / f));
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(SampleContentTest, ManifestListsEveryBundleWithItsDependencies) {
  auto m = Manifest();
  ASSERT_NE(m, nullptr);
  // Bundles of content/bundles and one per data table (content/tables); the
  // sample grows, so check these are listed rather than the whole list.
  std::vector<std::string> expected = {"atlas/common..bytes", "atlas/common.spriteatlas.bytes", "image/bg/common..bytes",
                                       "ui/uitest..bytes"};
  // A table called roledata is expected as bytefile/roledata..bytes.
  for (std::string_view t : avgtables::TableFileNames()) expected.push_back("bytefile/" + std::string(t) + "..bytes");
  const std::vector<std::string> all = m->GetAllAssetBundles();
  for (const auto& b : expected) EXPECT_NE(std::find(all.begin(), all.end(), b), all.end()) << b;
  EXPECT_TRUE(m->GetAllDependencies("bytefile/roledata..bytes").empty());
  EXPECT_EQ(m->GetAllDependencies("ui/uitest..bytes"),
            (std::vector<std::string>{"atlas/common..bytes", "image/bg/common..bytes"}));
  // The check in the other direction: each name the manifest lists must also exist as a file.
  for (const auto& b : m->GetAllAssetBundles()) EXPECT_TRUE(fs::is_regular_file(out / kBundles / b)) << b;
}

TEST_F(SampleContentTest, PictureAndAtlasBundlesLoad) {
  AssetBundle* pics = Open(std::string(kBundles) + "image/bg/common..bytes");
  ASSERT_NE(pics, nullptr);
  ASSERT_NE(pics->MainAsset(), nullptr);
  EXPECT_EQ(pics->MainAsset()->Name(), "bg_day");
  auto day = pics->LoadAsset<engine::Texture>("bg_day")->Get<engine::Texture>();
  EXPECT_EQ(day->Width(), 320);
  EXPECT_EQ(day->Height(), 180);
  // A pixel near the corner is opaque, so the background really fills its picture there.
  EXPECT_EQ(day->GetPixel(5, 5).a, 1);
  Asset* night = pics->LoadAsset("bg_night");  // the JPEG one
  ASSERT_NE(night, nullptr);
  EXPECT_EQ(night->Get<engine::Texture>()->Width(), 320);

  // The atlas is asked for as a bundle ("atlas/common") and by path
  // ("atlas/common.spriteatlas", asset "common.spriteatlas").
  for (const char* file : {"atlas/common..bytes", "atlas/common.spriteatlas.bytes"}) {
    SCOPED_TRACE(file);
    AssetBundle* b = Open(std::string(kBundles) + file);
    // Both file names must give a bundle that holds the same asset, so the checks below run in
    // full for each.
    ASSERT_NE(b, nullptr);
    Asset* a = b->LoadAsset("common.spriteatlas");
    ASSERT_NE(a, nullptr);
    auto atlas = a->Get<engine::SpriteAtlas>();
    ASSERT_NE(atlas, nullptr);
    for (const char* s : {"btn_ok", "btn_cancel", "frame", "icon_star", "dot"}) EXPECT_NE(atlas->GetSprite(s), nullptr) << s;
    auto star = atlas->GetSprite("icon_star");
    // The star is 48 wide, so the middle is 24 pixels in from its left edge. Sprite positions are
    // relative to the atlas page, which is why x and y are added before reading a pixel.
    EXPECT_EQ(star->width, 48);
    // The star's centre is opaque yellow, its corner transparent.
    engine::Color centre = star->texture->GetPixel(static_cast<int>(star->x + 24), static_cast<int>(star->y + 26));
    EXPECT_NEAR(centre.r, 1, 0.02);
    // Accepts blue from 0 to 0.06; the star's 0x07 / 255 is about 0.027.
    EXPECT_NEAR(centre.b, 0.03, 0.03);
    EXPECT_EQ(star->texture->GetPixel(static_cast<int>(star->x), static_cast<int>(star->y)).a, 0);
    b->Unload(true);
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(SampleContentTest, TemplateBundleLoadsAfterItsDependenciesAndInstantiates) {
  // Design size and screen size are equal, so one canvas unit is one pixel and the positions
  // checked below need no scaling.
  engine::Screen::SetDesignSize({320, 180});
  engine::Screen::SetSize(320, 180);
  {
    // Lives until the inner block closes, so the runtime is gone before the screen sizes are set
    // back.
    engine::Runtime rt;
    auto m = Manifest();
    ASSERT_NE(m, nullptr);
    AssetBundle* ui = LoadWithDependencies(*m, "ui/uitest..bytes");
    ASSERT_NE(ui, nullptr);
    // Both dependencies come before the template's bundle, which needs their picture and sprites.
    EXPECT_EQ(loadOrder, (std::vector<std::string>{"atlas/common..bytes", "image/bg/common..bytes", "ui/uitest..bytes"}));
    ASSERT_NE(ui->MainAsset(), nullptr);
    Asset* a = ui->LoadAsset("uitest");
    // Loading by name must return the very same asset object as the main asset, not a second copy.
    ASSERT_EQ(ui->MainAsset(), a);
    auto t = a->Get<engine::TemplateAsset>();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->Prototype(), nullptr);

    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // The form is created under the canvas, and the paths given to Find below start from the form.
    engine::GameObject* form = t->Instantiate(canvas);
    ASSERT_NE(form, nullptr);
    auto* bg = form->Find("Bg")->GetComponent<engine::RawImage>();
    auto* ok = form->Find("Panel/Ok")->GetComponent<engine::Image>();
    ASSERT_TRUE(bg && ok);
    ASSERT_NE(bg->GetTexture(), nullptr);
    EXPECT_EQ(bg->GetTexture()->Width(), 320);
    ASSERT_NE(ok->GetSprite(), nullptr);
    // btn_ok is a sprite of the common atlas, so a match shows that the template's reference into
    // another bundle was resolved.
    EXPECT_EQ(ok->GetSprite()->name, "btn_ok");
    EXPECT_EQ(Errors(), 0);
    // Warnings count as well, so a reference that is only warned about fails the test.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 0);

#if AVG_TEST_DRAW
    // Canvas point (x, y) is pixel (160 + x, 90 - y) on a 320 x 180 frame.
    engine::Painter painter(320, 180);
    // The painter is declared first and so outlives the system built on it. The system has to be
    // installed in the runtime before a frame is composed.
    engine::RenderSystem system(painter);
    system.Install(rt);
    system.ComposeFrame();
    // The tolerance of 0.06 is about 15 steps of 255.
    auto near = [&](int x, int y, engine::Color want, const char* what) {
      engine::Color c = painter.ReadPixel(x, y);
      EXPECT_NEAR(c.r, want.r, 0.06) << what;
      EXPECT_NEAR(c.g, want.g, 0.06) << what;
      EXPECT_NEAR(c.b, want.b, 0.06) << what;
    };
    // By the mapping above, pixel (10, 2) is canvas point (-150, 88), near the top left corner.
    // The two buttons are probed at (-45, -50) and (45, -50).
    near(10, 2, {0x4F / 255.f, 0xA3 / 255.f, 0xE0 / 255.f}, "sky behind the panel");
    near(160, 88, {1, 0xC1 / 255.f, 0x07 / 255.f}, "star");
    near(115, 140, {0x2E / 255.f, 0x7D / 255.f, 0x32 / 255.f}, "ok button");
    near(205, 140, {0xB7 / 255.f, 0x1C / 255.f, 0x1C / 255.f}, "cancel button");
    near(80, 85, {1, 1, 1}, "panel frame inside");
#endif
  }
  // The screen sizes are global, so they are set back for whatever runs next in this process.
  engine::Screen::SetDesignSize({1280, 720});
  engine::Screen::SetSize(1280, 720);
}

TEST_F(SampleContentTest, SecondPackWritesNothing) {
  // The sample grows with every subsystem, so count against the first pack.
  ASSERT_TRUE(report.Ok());
  // Five is the number of files that the first sample test looks for by name.
  EXPECT_GE(report.written, 5);
  // Packs the real content into the same shared folder, so the outputs of the first pack are what
  // decides that each file can be skipped.
  avgpack::PackReport again = PackFrom(AVG_CONTENT_DIR);
  EXPECT_TRUE(again.Ok());
  EXPECT_EQ(again.written, 0);
  // Everything the first pack wrote must be counted as skipped, so an output that was silently
  // dropped would show here.
  EXPECT_EQ(again.skipped, report.written);
}

}  // namespace
}  // namespace packertest
